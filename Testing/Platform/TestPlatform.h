#pragma once
// A management platform and its media server on loopback, for tests and for running the client
// by hand: REGISTER under a digest challenge, keepalives, catalogue queries answered from
// fixtures in parts, commands recorded, notices on demand, media calls streamed as RTP.
// Started on free ports, steered and inspected by tests, stopped with every thread joined.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Testing/Platform/PlatformTypes.h"

namespace kvtest {

class CallService;
class CatalogueStore;
class ManscdpService;
class MediaServer;
class PlatformControls;
class Registrar;
class RequestLog;
class SipAgent;

class TestPlatform {
public:
    // Results of the sending operations besides the client's SIP status.
    static constexpr int kErrNoClient = -1;  // nobody registered (as that user)
    static constexpr int kErrNotSent = -2;   // no such notice fixture, or the stack refused it
    static constexpr int kErrTimedOut = -3;  // no final answer in time
    static constexpr int kErrNotRunning = -4;
    // The ServiceImplType under which a client asks for the alarm service's address.
    static constexpr int kAlarmServiceType = 11;

    using RequestMatch = std::function<bool(const ReceivedRequest&)>;
    using StreamsMatch = std::function<bool(const std::vector<StreamInfo>&)>;

    // TestPlatformData beside the platform library (fixtures/ and pattern.ps).
    static std::string DefaultDataFolder();

    explicit TestPlatform(PlatformOptions options = PlatformOptions());
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();
    bool IsRunning() const { return running_; }

    int SipPort() const;
    int MediaPort() const;
    // The alarm service's SIP port (UDP and TCP) on the same host.
    int AlarmPort() const;
    const PlatformOptions& Options() const { return options_; }
    // "sip:<platform id>@<host>:<port>", what the client registers with.
    std::string SipUri() const;

    // Steering; each takes effect for the next request.
    void SetUser(const std::string& name, const std::string& password);
    void RemoveUser(const std::string& name);
    // Answers REGISTERs that pass the digest check with `status` (and `body`); 0 accepts again.
    void RefuseRegister(int status, const std::string& body = std::string());
    // false leaves keepalive MESSAGEs unanswered, to drive the client's loss and re-login.
    void AnswerKeepalives(bool answer);
    // Answers MESSAGEs of one CmdType with `status` (and `body`); 0 answers 200 again.
    void RefuseMessages(const std::string& cmdType, int status,
                        const std::string& body = std::string());
    // Answers INVITEs with `status` and an SDP whose ReturnValue is `returnValue`; 0 accepts.
    void RefuseInvites(int status, int returnValue);
    // false leaves INVITEs without a final answer (they are logged with status 0); true answers
    // the next ones again.
    void AnswerInvites(bool answer);
    // The NotifyType of the end-of-file notice of playbacks and downloads (0 by default).
    void SetFileEndNotifyType(int notifyType);
    // The Status of the ResponseStatus that follows each decoding-strategy edit (0 by default).
    void SetStrategyStatus(int status);
    // The Status of the EmergencyResponse that answers each EmergencyRequest (0 by default).
    void SetEmergencyStatus(int status);
    // The Status of the ResponseStatus that answers a stream lock in a live call (0 by default).
    void SetLockStatus(int status);
    // true stops the media of every stream of the call (the call stays up), so that the
    // receiver's data time-out can be driven; false sends again. False when no stream has it.
    bool DropMedia(const std::string& callId, bool drop);
    // Resets the TCP media connections of the call (the call stays up, nothing is sent again).
    // False when no stream of the call has one.
    bool ResetMedia(const std::string& callId);
    // Ends a running call from the platform's side: its stream stops and a BYE goes to the
    // client. False when no call has that Call-ID.
    bool HangUp(const std::string& callId);

    // Inspection.
    // Called for each request as it arrives, on the platform's SIP thread.
    void OnRequest(std::function<void(const ReceivedRequest&)> observer);
    // The same for the requests of the alarm service, which it keeps apart from the platform's.
    void OnAlarmRequest(std::function<void(const ReceivedRequest&)> observer);
    bool WaitForAlarmRequest(const RequestMatch& match, std::chrono::milliseconds timeout,
                             ReceivedRequest* found = nullptr, std::size_t count = 1) const;
    std::vector<std::string> AlarmRegisteredUsers() const;
    std::vector<ReceivedRequest> Requests() const;
    std::size_t CountRequests(const RequestMatch& match) const;
    bool WaitForRequest(const RequestMatch& match, std::chrono::milliseconds timeout,
                        ReceivedRequest* found = nullptr, std::size_t count = 1) const;
    void ClearRequests();
    std::vector<std::string> RegisteredUsers() const;
    std::vector<StreamInfo> Streams() const;
    bool WaitForStreams(const StreamsMatch& match, std::chrono::milliseconds timeout) const;

    // Requests of the platform to a registered client (`user` empty: the newest). Each returns
    // the client's final SIP status or one of the kErr codes.
    int SendNotice(
        const std::string& fixture,
        const std::map<std::string, std::string>& fields = std::map<std::string, std::string>(),
        const std::string& user = std::string(),
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    int SendMessage(const std::string& utf8Body, const std::string& user = std::string(),
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // An alarm goes out through the alarm service when the client (`user`, empty: the newest)
    // is logged in there, otherwise through the platform.
    int SendAlarm(const std::string& deviceId, int alarmType = 1,
                  const std::string& user = std::string());
    int SendDeviceOnOff(const std::string& deviceId, bool online,
                        const std::string& user = std::string());
    int SendDataUpdate(int moduleType, int operateType, int dataType,
                       const std::string& user = std::string());
    int SendForceOffline(const std::string& userId, const std::string& user = std::string());
    int SendReLogin(const std::string& ip, int port, const std::string& user = std::string());

private:
    template <typename Sender>
    int SendAndWait(SipAgent& agent, Sender send, std::chrono::milliseconds timeout);
    bool StartAlarmService(std::string* error);
    void StopAlarmService();

    PlatformOptions options_;
    bool running_ = false;
    std::unique_ptr<PlatformControls> controls_;
    std::unique_ptr<RequestLog> log_;
    std::unique_ptr<CatalogueStore> catalogues_;
    std::unique_ptr<MediaServer> media_;
    std::unique_ptr<SipAgent> agent_;
    std::unique_ptr<Registrar> registrar_;
    std::unique_ptr<ManscdpService> manscdp_;
    std::unique_ptr<CallService> calls_;
    std::unique_ptr<RequestLog> alarmLog_;
    std::unique_ptr<SipAgent> alarmAgent_;
    std::unique_ptr<Registrar> alarmRegistrar_;
    std::unique_ptr<ManscdpService> alarmManscdp_;
};

}  // namespace kvtest
