/*
 * Assembles a SIP platform, a media server and a separate alarm service into one object that tests
 * can steer and inspect. Start builds the services around two SIP agents, one per SIP port, and
 * dispatches incoming requests by method to the registrar, the MANSCDP side or the calls. Both
 * sides share the user and refusal controls and the catalogues, but each has its own request log.
 * Sending operations run on the agent that owns the client's registration and block until an
 * answer or a time-out. Controls and logs exist from construction, the other services from Start
 * on.
 */
#include "Testing/Platform/TestPlatform.h"

#include <sofia-sip/sip_status.h>
#include <sys/stat.h>

#include <ctime>
#include <future>

#include "Testing/Platform/CallService.h"
#include "Testing/Platform/CatalogueStore.h"
#include "Testing/Platform/LibraryFolder.h"
#include "Testing/Platform/MansRtspRequest.h"
#include "Testing/Platform/ManscdpService.h"
#include "Testing/Platform/MediaServer.h"
#include "Testing/Platform/PlatformControls.h"
#include "Testing/Platform/Registrar.h"
#include "Testing/Platform/RequestLog.h"
#include "Testing/Platform/SipAgent.h"

namespace kvtest {
namespace {

bool IsLoopback(const std::string& host) { return host.compare(0, 4, "127.") == 0; }

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Start may be called without an error string, so reasons go through this null check.
void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// Local time without a zone, such as 2024-05-07T09:03:00. Those 19 characters and the terminator
// fit the buffer.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

std::string TestPlatform::DefaultDataFolder() { return LibraryFolder() + "/TestPlatformData"; }

// Controls and logs are created here, so users, refusals and observers can be set before Start and
// stay in force over a Stop and a new Start. The configured users are copied into the controls;
// later changes to them do not alter options_.
TestPlatform::TestPlatform(PlatformOptions options)
    : options_(std::move(options)),
      controls_(std::make_unique<PlatformControls>()),
      log_(std::make_unique<RequestLog>()),
      alarmLog_(std::make_unique<RequestLog>()) {
    for (const auto& user : options_.users) {
        controls_->SetUser(user.first, user.second);
    }
}

TestPlatform::~TestPlatform() { Stop(); }

// Starts in the order alarm service, media server, platform SIP agent, and each failure stops what
// was started before it. A second call while running returns true and changes nothing. The error
// string is written on failure and may be null.
bool TestPlatform::Start(std::string* error) {
    if (running_) {
        return true;
    }
    if (!IsLoopback(options_.host)) {
        SetError(error,
                 "the test platform listens on loopback addresses only, not " + options_.host);
        return false;
    }
    const std::string data = DefaultDataFolder();
    // The default is stored in the options, so Options() reports the folder in use and the
    // services below receive it.
    if (options_.fixtureFolder.empty()) {
        options_.fixtureFolder = data + "/fixtures";
    }
    if (!IsFolder(options_.fixtureFolder)) {
        SetError(error, "no fixture folder " + options_.fixtureFolder);
        return false;
    }
    std::shared_ptr<const PsFile> media;
    std::string reason;
    const bool explicitMedia = !options_.mediaFile.empty();
    const std::string mediaFile = explicitMedia ? options_.mediaFile : data + "/pattern.ps";
    // A file named in the options must load or Start fails. The default pattern may be absent:
    // media then stays null and the platform still starts. With emptyRecordings set no file is
    // read, not even a named one.
    if (!options_.emptyRecordings && (explicitMedia || IsFile(mediaFile))) {
        media = PsFile::Load(mediaFile, &reason);
        if (media == nullptr) {
            SetError(error, reason);
            return false;
        }
    }

    // The services are built anew at each Start and hold references to one another, so the order
    // matters: the catalogues and the agent come before the registrar, and the calls come last
    // because they use the media server and the MANSCDP side too.
    catalogues_ = std::make_unique<CatalogueStore>(options_.fixtureFolder, options_.partSize,
                                                   options_.generatedCameras, options_.platformId,
                                                   options_.generatedRecords);
    catalogues_->SetExtras(CatalogueExtras{options_.fullRightCameras,
                                           options_.generatedCameraRights,
                                           options_.recentRecordDays});
    media_ = std::make_unique<MediaServer>();
    agent_ = std::make_unique<SipAgent>();
    registrar_ = std::make_unique<Registrar>(*agent_, *controls_, *log_, options_.platformId);
    manscdp_ = std::make_unique<ManscdpService>(*agent_, *registrar_, *controls_, *log_,
                                                *catalogues_, options_.fixtureFolder);
    calls_ = std::make_unique<CallService>(*agent_, *registrar_, *controls_, *log_, *media_,
                                           *manscdp_, options_.platformId, options_.pace,
                                           options_.playbackSpansOffer);
    // The alarm service needs the catalogues created above, and its port must be known before it
    // can be announced below. Neither the media server nor the platform's agent is running yet, so
    // a failure here has nothing else to stop.
    if (!StartAlarmService(error)) {
        return false;
    }
    // The port is read back from the agent because alarmPort may be 0, which takes a free one.
    manscdp_->SetServiceAddress(kAlarmServiceType, options_.alarmServiceId, options_.host,
                                alarmAgent_->Port());
    // A negative status turns this off. Otherwise each registration reported to the callback sends
    // that user a service status notice; neither a failed send nor the client's answer has any
    // effect.
    if (options_.decodeServiceStatus >= 0) {
        ManscdpService* notices = manscdp_.get();
        const std::string status = std::to_string(options_.decodeServiceStatus);
        registrar_->SetOnRegistered([notices, status](const std::string& user) {
            std::string ignored;
            notices->SendNotice("ServiceImplStatus",
                                {{"ServiceStatusList/Item/ServiceStatus", status}}, user,
                                [](int, const sip_t*) {}, &ignored);
        });
    }

    SipAgent* agent = agent_.get();
    CallService* calls = calls_.get();
    // The end of a stream is reported by the media server, but the call state belongs to the SIP
    // side, so the callback posts the stream's id to the agent instead of calling CallService
    // directly.
    if (!media_->Start(
            options_.host, options_.mediaPort, media,
            [agent, calls](int id) { agent->Post([calls, id] { calls->OnStreamEnded(id); }); },
            &reason)) {
        StopAlarmService();
        SetError(error, reason);
        return false;
    }
    Registrar* registrar = registrar_.get();
    ManscdpService* manscdp = manscdp_.get();
    // The returned value is the SIP status to answer with, and 0 means that no answer is to be
    // sent from here.
    const auto dispatch = [registrar, manscdp, calls](nta_incoming_t* irq, const sip_t* sip) {
        switch (sip->sip_request->rq_method) {
            case sip_method_register:
                return registrar->OnRegister(irq, sip);
            case sip_method_message:
                return manscdp->OnMessage(irq, sip);
            case sip_method_invite:
                return calls->OnInvite(irq, sip);
            case sip_method_options:
                return 200;
            case sip_method_ack:
                // An ACK gets no response in SIP, so its transaction is released here and 0 is
                // returned.
                nta_incoming_destroy(irq);
                return 0;
            case sip_method_bye:
            case sip_method_info:
                return 481;  // no such call
            default:
                return 405;
        }
    };
    // The platform's SIP port opens last, so a client's first REGISTER or INVITE finds the media
    // server and the alarm service already up.
    if (!agent_->Start(options_.host, options_.sipPort, dispatch, &reason)) {
        media_->Stop();
        StopAlarmService();
        SetError(error, reason);
        return false;
    }
    running_ = true;
    return true;
}

// Does nothing unless Start succeeded, so repeated calls and the destructor are harmless. The flag
// falls first, which makes later sends return kErrNotRunning.
void TestPlatform::Stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    // The clean-up is handed to the agent's Stop rather than run here, because these objects work
    // with the agent's SIP transactions. Calls go first, as they use both the MANSCDP side and the
    // registrar; the media server stops after the calls are cleared.
    agent_->Stop([this] {
        calls_->Clear();
        manscdp_->Clear();
        registrar_->Clear();
    });
    media_->Stop();
    StopAlarmService();
}

// A registrar and a MANSCDP side of their own on their own port: the alarm service takes the
// platform's users and keepalives, and sends the alarms of a client logged in to it.
bool TestPlatform::StartAlarmService(std::string* error) {
    alarmAgent_ = std::make_unique<SipAgent>();
    // The same controls object serves both registrars, so a changed user or a REGISTER refusal set
    // on the platform reaches the alarm service as well. The separate log keeps its requests out
    // of Requests() and CountRequests().
    alarmRegistrar_ =
        std::make_unique<Registrar>(*alarmAgent_, *controls_, *alarmLog_, options_.alarmServiceId);
    alarmManscdp_ =
        std::make_unique<ManscdpService>(*alarmAgent_, *alarmRegistrar_, *controls_, *alarmLog_,
                                         *catalogues_, options_.fixtureFolder);
    Registrar* registrar = alarmRegistrar_.get();
    ManscdpService* manscdp = alarmManscdp_.get();
    // There are no calls on this port, so INVITE, BYE and INFO all end in 405.
    const auto dispatch = [registrar, manscdp](nta_incoming_t* irq, const sip_t* sip) {
        switch (sip->sip_request->rq_method) {
            case sip_method_register:
                return registrar->OnRegister(irq, sip);
            case sip_method_message:
                return manscdp->OnMessage(irq, sip);
            case sip_method_options:
                return 200;
            case sip_method_ack:
                nta_incoming_destroy(irq);
                return 0;
            default:
                return 405;
        }
    };
    std::string reason;
    if (!alarmAgent_->Start(options_.host, options_.alarmPort, dispatch, &reason)) {
        // A null agent is the sign that there is no alarm service: StopAlarmService returns at
        // once and AlarmPort gives 0.
        alarmAgent_.reset();
        SetError(error, "alarm service: " + reason);
        return false;
    }
    return true;
}

// Can be called at any stage, since a missing agent ends it. The registrar and MANSCDP objects
// remain until the next Start replaces them.
void TestPlatform::StopAlarmService() {
    if (!alarmAgent_) {
        return;
    }
    alarmAgent_->Stop([this] {
        alarmManscdp_->Clear();
        alarmRegistrar_->Clear();
    });
    alarmAgent_.reset();
}

// This is 0 before the first Start; afterwards it is the agent's port, which matters when the
// options asked for a free one.
int TestPlatform::SipPort() const { return agent_ ? agent_->Port() : 0; }

int TestPlatform::AlarmPort() const { return alarmAgent_ ? alarmAgent_->Port() : 0; }

int TestPlatform::MediaPort() const { return media_ ? media_->Port() : 0; }

std::string TestPlatform::SipUri() const {
    return "sip:" + options_.platformId + "@" + options_.host + ":" + std::to_string(SipPort());
}

void TestPlatform::SetUser(const std::string& name, const std::string& password) {
    controls_->SetUser(name, password);
}

void TestPlatform::RemoveUser(const std::string& name) { controls_->RemoveUser(name); }

void TestPlatform::RefuseRegister(int status, const std::string& body) {
    controls_->SetRegisterRefusal({status, body});
}

void TestPlatform::AnswerKeepalives(bool answer) { controls_->SetAnswerKeepalives(answer); }

void TestPlatform::RefuseMessages(const std::string& cmdType, int status, const std::string& body) {
    controls_->SetMessageRefusal(cmdType, {status, body});
}

void TestPlatform::RefuseInvites(int status, int returnValue) {
    controls_->SetInviteRefusal(status, returnValue);
}

void TestPlatform::AnswerInvites(bool answer) { controls_->SetAnswerInvites(answer); }

void TestPlatform::SetFileEndNotifyType(int notifyType) {
    controls_->SetFileEndNotifyType(notifyType);
}

void TestPlatform::SetStrategyStatus(int status) { controls_->SetStrategyStatus(status); }
void TestPlatform::SetEmergencyStatus(int status) { controls_->SetEmergencyStatus(status); }
void TestPlatform::SetLockStatus(int status) { controls_->SetLockStatus(status); }

// The observer belongs to the log, not to the SIP agent, so it can be set before Start to see the
// first request.
void TestPlatform::OnRequest(std::function<void(const ReceivedRequest&)> observer) {
    log_->SetObserver(std::move(observer));
}

std::vector<ReceivedRequest> TestPlatform::Requests() const { return log_->All(); }

std::size_t TestPlatform::CountRequests(const RequestMatch& match) const {
    return log_->Count(match);
}

bool TestPlatform::WaitForRequest(const RequestMatch& match, std::chrono::milliseconds timeout,
                                  ReceivedRequest* found, std::size_t count) const {
    return log_->WaitFor(match, timeout, found, count);
}

// Empties the alarm service's log too, so a following WaitForAlarmRequest does not match an old
// request.
void TestPlatform::ClearRequests() {
    log_->Clear();
    alarmLog_->Clear();
}

void TestPlatform::OnAlarmRequest(std::function<void(const ReceivedRequest&)> observer) {
    alarmLog_->SetObserver(std::move(observer));
}

bool TestPlatform::WaitForAlarmRequest(const RequestMatch& match, std::chrono::milliseconds timeout,
                                       ReceivedRequest* found, std::size_t count) const {
    return alarmLog_->WaitFor(match, timeout, found, count);
}

// The registrar is read through its agent, not from the calling thread. The running check comes
// first because Stop removes the alarm agent; a stopped platform gives an empty list.
std::vector<std::string> TestPlatform::AlarmRegisteredUsers() const {
    std::vector<std::string> users;
    if (running_) {
        alarmAgent_->Execute([&] { users = alarmRegistrar_->RegisteredUsers(); });
    }
    return users;
}

std::vector<std::string> TestPlatform::RegisteredUsers() const {
    std::vector<std::string> users;
    if (running_) {
        agent_->Execute([&] { users = registrar_->RegisteredUsers(); });
    }
    return users;
}

// Steers the stream with the same kind of request a client would send in its call, PAUSE to drop
// and PLAY to resume. The result is true as soon as one stream of the call accepted it.
bool TestPlatform::DropMedia(const std::string& callId, bool drop) {
    if (!media_) return false;
    bool found = false;
    for (const StreamInfo& stream : media_->Streams()) {
        if (stream.callId != callId) continue;
        MansRtspRequest request;
        request.method = drop ? "PAUSE" : "PLAY";
        // Control stands left of the || so that it still runs for the call's remaining streams
        // after one has succeeded.
        found = media_->Control(stream.id, request) || found;
    }
    return found;
}

bool TestPlatform::ResetMedia(const std::string& callId) {
    if (!media_) return false;
    bool found = false;
    for (const StreamInfo& stream : media_->Streams()) {
        if (stream.callId == callId) found = media_->ResetConnection(stream.id) || found;
    }
    return found;
}

// Ending a call touches call state, so it runs through the agent; a stopped platform reports
// false.
bool TestPlatform::HangUp(const std::string& callId) {
    bool found = false;
    if (running_) {
        agent_->Execute([&] { found = calls_->HangUp(callId); });
    }
    return found;
}

std::vector<StreamInfo> TestPlatform::Streams() const {
    return media_ ? media_->Streams() : std::vector<StreamInfo>();
}

bool TestPlatform::WaitForStreams(const StreamsMatch& match,
                                  std::chrono::milliseconds timeout) const {
    return media_ && media_->WaitForStreams(match, timeout);
}

// Hands the send to the given agent and waits for the client's answer. Failures come back as
// negative codes, so they cannot be confused with a SIP status such as 200.
template <typename Sender>
int TestPlatform::SendAndWait(SipAgent& agent, Sender send, std::chrono::milliseconds timeout) {
    if (!running_) {
        return kErrNotRunning;
    }
    // The answer may arrive after the wait has timed out and this function has returned. The
    // handler therefore shares ownership of the promise instead of referring to a local.
    auto answered = std::make_shared<std::promise<int>>();
    std::future<int> status = answered->get_future();
    int result = 0;
    // The function captures locals by reference and sets result, which is read right below, so
    // this depends on Execute returning after the function has run.
    agent.Execute([&] {
        std::string error;
        const auto done = [answered](int final, const sip_t*) { answered->set_value(final); };
        if (!send(done, &error)) {
            // Only the error text tells the two failures apart: kNoClientError means that nobody
            // suitable is registered, and other texts become kErrNotSent.
            result = error == ManscdpService::kNoClientError ? kErrNoClient : kErrNotSent;
        }
    });
    // Nothing was sent, so no answer will come and waiting would just use up the timeout.
    if (result != 0) {
        return result;
    }
    if (status.wait_for(timeout) != std::future_status::ready) {
        return kErrTimedOut;
    }
    const int final = status.get();
    // A final status of 0 means the transaction ended without an answer, which callers see as
    // kErrTimedOut, the same as an expired wait.
    return final == 0 ? kErrTimedOut : final;
}

int TestPlatform::SendNotice(const std::string& fixture,
                             const std::map<std::string, std::string>& fields,
                             const std::string& user, std::chrono::milliseconds timeout) {
    return SendAndWait(
        *agent_,
        [&](SipAgent::AnswerHandler done, std::string* error) {
            return manscdp_->SendNotice(fixture, fields, user, std::move(done), error);
        },
        timeout);
}

int TestPlatform::SendMessage(const std::string& utf8Body, const std::string& user,
                              std::chrono::milliseconds timeout) {
    return SendAndWait(
        *agent_,
        [&](SipAgent::AnswerHandler done, std::string* error) {
            return manscdp_->SendBody(utf8Body, user, std::move(done), error);
        },
        timeout);
}

// The slashes in the keys give the path of an element in the notice. The fields are filled before
// the running check, hence the guard for catalogues that do not exist before the first Start.
int TestPlatform::SendAlarm(const std::string& deviceId, int alarmType, const std::string& user) {
    // The alarm names its device as the catalogue does.
    const std::map<std::string, std::string> fields = {
        {"DeviceID", deviceId},
        {"Item/DeviceID", deviceId},
        {"Item/AlarmType", std::to_string(alarmType)},
        {"Item/Time", Now()},
        {"Item/DeviceName", catalogues_ ? catalogues_->DeviceName(deviceId) : std::string()},
        {"Item/CameraList/CameraID", deviceId}};
    if (!running_) {
        return kErrNotRunning;
    }
    bool atAlarmService = false;
    // Asks whether the user has a registration at the alarm service; the target itself is not
    // used, since SendNotice below is given the user. This check and the send are separate steps
    // on the agent, so a client that leaves in between yields an error code.
    alarmAgent_->Execute([&] {
        ClientTarget target;
        atAlarmService = alarmRegistrar_->TargetFor(user, &target);
    });
    if (!atAlarmService) {
        return SendNotice("ClientTriggerInfo", fields, user);
    }
    return SendAndWait(
        *alarmAgent_,
        [&](SipAgent::AnswerHandler done, std::string* error) {
            return alarmManscdp_->SendNotice("ClientTriggerInfo", fields, user, std::move(done),
                                             error);
        },
        std::chrono::seconds(10));
}

// The catalogue is changed before the notice goes out and is not changed back, so the new state
// holds even when no client is registered or the send fails.
int TestPlatform::SendDeviceOnOff(const std::string& deviceId, bool online,
                                  const std::string& user) {
    // Kept, so that a later status query answers with it.
    if (catalogues_) catalogues_->SetDeviceOnline(deviceId, online);
    return SendNotice("DeviceOnOffStatusList",
                      {{"DeviceList/Item/DeviceID", deviceId},
                       {"DeviceList/Item/Online", online ? "ONLINE" : "OFFLINE"}},
                      user);
}

int TestPlatform::SendDataUpdate(int moduleType, int operateType, int dataType,
                                 const std::string& user) {
    return SendNotice("DataUpdateNotify",
                      {{"DataModuleType", std::to_string(moduleType)},
                       {"DataOperateType", std::to_string(operateType)},
                       {"DataType", std::to_string(dataType)}},
                      user);
}

// The two names differ in role: userId is written into the notice, while user selects the client
// that receives it.
int TestPlatform::SendForceOffline(const std::string& userId, const std::string& user) {
    return SendNotice("ForceUserOffline", {{"UserID", userId}}, user);
}

int TestPlatform::SendReLogin(const std::string& ip, int port, const std::string& user) {
    return SendNotice("ClientUserReLogin",
                      {{"Item/IPAddress", ip}, {"Item/Port", std::to_string(port)}}, user);
}

}  // namespace kvtest
