#pragma once
// The platform's MANSCDP side: keepalives answered (or left unanswered on demand), queries
// answered with catalogue parts one after another, commands recorded, strategy edits followed by
// their ResponseStatus, and notices sent to a registered client. SIP thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Testing/Platform/PlatformTypes.h"
#include "Testing/Platform/SipAgent.h"

namespace kvtest {

class CatalogueStore;
class PlatformControls;
class Registrar;
class RequestLog;
struct ClientTarget;

class ManscdpService {
public:
    static constexpr const char* kContentType = "Application/MANSCDP+xml";
    static constexpr const char* kNoClientError = "no registered client";
    // Items of one catalogue part over UDP are bounded by their size as well as their count,
    // so that a part stays one datagram that any receive buffer takes.
    static constexpr std::size_t kMaxUdpPartBytes = 16000;
    // Cameras of one status notice that answers a status query.
    static constexpr std::size_t kStatusesPerNotice = 100;

    ManscdpService(SipAgent& agent, Registrar& registrar, PlatformControls& controls,
                   RequestLog& log, CatalogueStore& catalogues, std::string fixtureFolder);
    ManscdpService(const ManscdpService&) = delete;
    ManscdpService& operator=(const ManscdpService&) = delete;

    int OnMessage(nta_incoming_t* irq, const sip_t* sip);

    // Where the service of one ServiceImplType is (the alarm service is type 11); a query for a
    // type without an address is answered with Status 0, a service that is not there. Before
    // the agent starts.
    static constexpr const char* kServiceQuery = "ServiceImplAddrInfo";
    void SetServiceAddress(int serviceType, const std::string& id, const std::string& ip, int port);

    // Sends the notice fixture notices/<name>.xml with the platform's next SN and the given
    // element texts (paths below the root, "Item/DeviceID") to the client registered as `user`
    // (empty: the newest). False with a reason when nothing was sent; otherwise `done` gets the
    // final status, 0 when the platform stopped first.
    bool SendNotice(const std::string& name, const std::map<std::string, std::string>& fields,
                    const std::string& user, SipAgent::AnswerHandler done, std::string* error);
    // The UTF-8 body of the notice fixture notices/<name>.xml with the next SN and the fields.
    bool BuildNotice(const std::string& name, const std::map<std::string, std::string>& fields,
                     std::string* utf8, std::string* error);
    // Sends a MANSCDP body (UTF-8, converted to GBK) as a MESSAGE to a registered client.
    bool SendBody(const std::string& utf8, const std::string& user, SipAgent::AnswerHandler done,
                  std::string* error);

    // Drops the keepalives kept unanswered; before the agent stops.
    void Clear();

private:
    // The on/off notices of every camera that answer a status query.
    bool BuildStatusNotices(std::vector<std::string>* notices, std::string* error);
    void Answer(nta_incoming_t* irq, ReceivedRequest record, int status, const char* phrase,
                const std::string& body);
    // The answer parts of a catalogue query; false with the reason in the record.
    bool BuildCatalogue(const ClientTarget& target, const std::string& body, ReceivedRequest* query,
                        std::vector<std::string>* parts);
    // The answer to a service address query, from the fixture notices/ServiceImplAddrInfo.xml.
    bool BuildServiceAnswer(const std::string& body, ReceivedRequest* query, std::string* utf8);
    void SendParts(const std::string& user, std::shared_ptr<std::vector<std::string>> parts,
                   std::size_t index);
    bool Send(const ClientTarget& target, const std::string& utf8, SipAgent::AnswerHandler done,
              std::string* error);

    struct ServiceAddress {
        std::string id;
        std::string ip;
        int port = 0;
    };

    SipAgent& agent_;
    Registrar& registrar_;
    PlatformControls& controls_;
    RequestLog& log_;
    CatalogueStore& catalogues_;
    const std::string fixtureFolder_;
    int nextSn_ = 1;
    std::vector<nta_incoming_t*> silenced_;   // keepalives left unanswered on purpose
    std::map<int, ServiceAddress> services_;  // by ServiceImplType
};

}  // namespace kvtest
