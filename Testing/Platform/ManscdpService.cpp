/*
 * Answers the MANSCDP messages a client sends and sends the platform's own messages to it.
 * OnMessage reads the header, has the registrar identify the sender, applies the refusals chosen
 * in the controls, and builds whatever follow-up the message calls for before it replies 200. The
 * follow-ups then go out as separate requests: catalogue parts and status notices one after
 * another through SendParts, single notices through SendBody. Both end in Send, which converts the
 * UTF-8 text to the wire form, and BuildNotice makes notices from fixture files.
 */
#include "Testing/Platform/ManscdpService.h"

#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Testing/Platform/CatalogueStore.h"
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/PlatformControls.h"
#include "Testing/Platform/Registrar.h"
#include "Testing/Platform/RequestLog.h"

namespace kvtest {
namespace {

// Decoding-strategy edits that the platform confirms with a separate ResponseStatus by SN.
constexpr const char* kStrategyEdits[] = {
    "AddDecStrategy",
    "AddSpecDecOutTour",
    "AddSpecDecDisTourList",
    "ReplaceSpecDecDisTourList",
    "AddDecStrategyByID",
    "AddSpecDecOutTourByID",
    "AddSpecDecDisTourListByID",
    "ReplaceSpecDecDisTourListByID",
    "DelDecStrategy",
    "DelSpecDecOutTour",
    "DelSpecDecDisTourList",
    "SetSpecDecDisStrategyAutoDec",
};

// Compares the whole name with exact case. OnMessage applies this test whatever the root element
// is.
bool IsStrategyEdit(const std::string& cmdType) {
    for (const char* edit : kStrategyEdits) {
        if (cmdType == edit) {
            return true;
        }
    }
    return false;
}

// An unknown transport counts as UDP, so that the parts of an answer are then kept within the
// datagram limit.
bool IsUdp(const ClientTarget& target) {
    const tp_name_t* name = target.tport != nullptr ? tport_name(target.tport) : nullptr;
    return name == nullptr || name->tpn_proto == nullptr ||
           std::strcmp(name->tpn_proto, "udp") == 0;
}

}  // namespace

// Apart from the fixture folder, the service keeps references only, so the objects passed in must
// outlive it.
ManscdpService::ManscdpService(SipAgent& agent, Registrar& registrar, PlatformControls& controls,
                               RequestLog& log, CatalogueStore& catalogues,
                               std::string fixtureFolder)
    : agent_(agent),
      registrar_(registrar),
      controls_(controls),
      log_(log),
      catalogues_(catalogues),
      fixtureFolder_(std::move(fixtureFolder)) {}

// Each path returns 0, because the service replies through the transaction itself or holds it
// open. The record is filled in step by step, so an early refusal logs what was known by then.
int ManscdpService::OnMessage(nta_incoming_t* irq, const sip_t* sip) {
    const std::string body = BodyOf(sip);
    ReceivedRequest record;
    record.method = "MESSAGE";
    record.user =
        sip->sip_from && sip->sip_from->a_url->url_user ? sip->sip_from->a_url->url_user : "";
    record.callId = sip->sip_call_id != nullptr ? sip->sip_call_id->i_id : "";
    record.body = WireToUtf8(body);
    ManscdpHeader header;
    // Without a readable header there is no command or SN to answer, so only the sender, the
    // Call-ID and the body are logged.
    if (!ReadManscdpHeader(body, &header)) {
        Answer(irq, record, 400, "Bad Request", std::string());
        return 0;
    }
    record.root = header.root;
    record.cmdType = header.cmdType;
    record.sn = header.sn;
    record.deviceId = header.deviceId;

    ClientTarget target;
    // Besides checking the sender, this fills the target whose user name and transport the
    // follow-ups depend on.
    if (!registrar_.TargetOfSender(irq, sip, &target)) {
        Answer(irq, record, 403, "Forbidden", std::string());
        return 0;
    }
    if (header.root == "Notify" && header.cmdType == "Keepalive" && !controls_.AnswerKeepalives()) {
        // Kept open so that retransmissions are absorbed and stay unanswered as well.
        log_.Add(record);
        // The transaction stays allocated until Clear destroys it.
        silenced_.push_back(irq);
        return 0;
    }
    // Status 0 means that no refusal is set for this command.
    const SipRefusal refusal = controls_.MessageRefusal(header.cmdType);
    if (refusal.status != 0) {
        Answer(irq, record, refusal.status, "Refused", refusal.body);
        return 0;
    }
    if (header.root == "Upload" && header.cmdType == "RecordMark") {
        catalogues_.AddRecordMarks(WireToUtf8(body));
    }
    // Shared, because the answer handlers in SendParts still need the parts after this method has
    // returned. The follow-ups are built before the 200 because Answer logs the record, and a
    // build error must be in it by then.
    auto parts = std::make_shared<std::vector<std::string>>();
    if (header.root == "Query" && catalogues_.Answers(header.cmdType) &&
        !BuildCatalogue(target, body, &record, parts.get())) {
        // A failed build may leave some parts behind, and none of them may go out. The query
        // itself still gets its 200, with the reason in the log record.
        parts->clear();
    }
    std::string serviceAnswer;
    if (header.root == "Query" && header.cmdType == kServiceQuery &&
        !BuildServiceAnswer(body, &record, &serviceAnswer)) {
        serviceAnswer.clear();
    }
    std::string edited;
    if (header.root == "Query" && header.cmdType == "EmergencyRequest") {
        // The platform's answer to the request, by its SN, with the status a test chose.
        const std::map<std::string, std::string> fields = {
            {"SN", std::to_string(header.sn)},
            {"DeviceID", ManscdpChildText(body, "DeviceID")},
            {"Status", std::to_string(controls_.EmergencyStatus())}};
        if (!BuildNotice("EmergencyResponse", fields, &edited, &record.error)) edited.clear();
    } else if (header.root == "Query" && header.cmdType == "ChangePWRequest") {
        // The logged-in user's own password; from now on the registrar checks the new one.
        const std::string password = ManscdpChildText(body, "Password");
        // An empty password is never passed on: nothing changes, and the response carries Enable
        // 0.
        const bool changed =
            !password.empty() && controls_.ChangePassword(target.user, password);
        const std::map<std::string, std::string> fields = {{"SN", std::to_string(header.sn)},
                                                           {"Enable", changed ? "1" : "0"}};
        if (!BuildNotice("ChangePWResponse", fields, &edited, &record.error)) edited.clear();
    } else if (IsStrategyEdit(header.cmdType)) {
        const std::map<std::string, std::string> fields = {
            {"SN", std::to_string(header.sn)},
            {"Status", std::to_string(controls_.StrategyStatus())}};
        if (!BuildNotice("ResponseStatus", fields, &edited, &record.error)) {
            edited.clear();
        }
    }
    // The status query is answered by notices of every camera's status, as on/off notices go.
    if (header.root == "Query" && header.cmdType == "DeviceStatus" &&
        !BuildStatusNotices(parts.get(), &record.error)) {
        parts->clear();
    }
    // The answers follow the 200, as a platform acknowledges a request before it answers it.
    Answer(irq, record, 200, "OK", std::string());
    // At most one source has filled the parts unless DeviceStatus is also answered by a catalogue,
    // in which case the notices follow the catalogue's parts.
    if (!parts->empty()) {
        SendParts(target.user, parts, 0);
    }
    if (!edited.empty()) {
        std::string error;
        SendBody(edited, target.user, nullptr, &error);
    }
    if (!serviceAnswer.empty()) {
        std::string error;
        SendBody(serviceAnswer, target.user, nullptr, &error);
    }
    return 0;
}

// Spreads the cameras over as many notices as needed: with a limit of 20 per notice, 45 cameras
// would give 20, 20 and 5. Each notice gets its own SN from BuildNotice, not that of the query. An
// empty catalogue gives no notice and still counts as success.
bool ManscdpService::BuildStatusNotices(std::vector<std::string>* notices, std::string* error) {
    const std::vector<std::pair<std::string, bool>> statuses = catalogues_.DeviceStatuses();
    for (std::size_t first = 0; first < statuses.size(); first += kStatusesPerNotice) {
        std::string text;
        if (!BuildNotice("DeviceOnOffStatusList", {}, &text, error)) {
            return false;
        }
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        TiXmlElement* list = EnsureElement(document.RootElement(), "DeviceList");
        // Drops the items that the fixture itself holds, so that only real cameras are listed.
        list->Clear();
        for (std::size_t i = first; i < statuses.size() && i < first + kStatusesPerNotice; ++i) {
            const std::string& id = statuses[i].first;
            TiXmlElement item("Item");
            SetElementText(&item, "DeviceID", id);
            // In a 20-character ID the type is the 11th to 13th characters: "34020000001320000001"
            // gives "132". An ID of another length gets an empty type.
            SetElementText(&item, "Type", id.size() == 20 ? id.substr(10, 3) : std::string());
            SetElementText(&item, "Online", statuses[i].second ? "ONLINE" : "OFFLINE");
            // InsertEndChild stores a copy, so the local item may go out of scope.
            list->InsertEndChild(item);
        }
        notices->push_back(PrintOneLine(document));
    }
    return true;
}

void ManscdpService::SetServiceAddress(int serviceType, const std::string& id,
                                       const std::string& ip, int port) {
    // A second call for the same type replaces the earlier address.
    services_[serviceType] = ServiceAddress{id, ip, port};
}

// A type without a configured address is answered too, with Status 0, empty ServerID and IP, and
// port 0.
bool ManscdpService::BuildServiceAnswer(const std::string& body, ReceivedRequest* query,
                                        std::string* utf8) {
    const std::string typeText = ManscdpChildText(body, "ServiceImplType");
    const int type = std::atoi(typeText.c_str());
    const auto service = services_.find(type);
    // atoi turns a missing type into 0, so the test for an empty text keeps such a query from
    // matching a service stored under 0.
    const bool known = !typeText.empty() && service != services_.end();
    const std::map<std::string, std::string> fields = {
        {"SN", std::to_string(query->sn)},
        {"DeviceID", query->deviceId},
        {"Info/ServiceImplType", std::to_string(type)},
        {"Info/ServerID", known ? service->second.id : std::string()},
        {"Info/IP", known ? service->second.ip : std::string()},
        {"Info/Port", std::to_string(known ? service->second.port : 0)},
        {"Info/Status", known ? "1" : "0"}};
    return BuildNotice(kServiceQuery, fields, utf8, &query->error);
}

// Takes the record by value, so the status is set in its own copy. Logging comes before the reply,
// so whoever sees the reply can already find the record. The transaction is destroyed here, and
// callers must not use irq afterwards.
void ManscdpService::Answer(nta_incoming_t* irq, ReceivedRequest record, int status,
                            const char* phrase, const std::string& body) {
    record.status = status;
    log_.Add(record);
    nta_incoming_treply(irq, status, phrase,
                        TAG_IF(!body.empty(), SIPTAG_CONTENT_TYPE_STR("text/plain")),
                        TAG_IF(!body.empty(), SIPTAG_PAYLOAD_STR(body.c_str())), TAG_END());
    nta_incoming_destroy(irq);
}

bool ManscdpService::BuildCatalogue(const ClientTarget& target, const std::string& body,
                                    ReceivedRequest* query, std::vector<std::string>* parts) {
    CatalogueQuery catalogue;
    catalogue.cmdType = query->cmdType;
    catalogue.sn = query->sn;
    catalogue.deviceId = query->deviceId;
    catalogue.startTime = ManscdpChildText(body, "StartTime");
    catalogue.endTime = ManscdpChildText(body, "EndTime");
    catalogue.searchTarget = ManscdpChildText(body, "SearchTarget");
    // A limit of 0 leaves the parts unbounded in bytes, as a stream transport has no datagram size
    // to respect.
    return catalogues_.BuildAnswer(catalogue, IsUdp(target) ? kMaxUdpPartBytes : 0, parts,
                                   &query->error);
}

// Sends at most one part per call and lets its answer handler start the next. With three parts,
// the handler of part 0 calls this again with index 1, and the chain ends when index 3 is reached.
// The handler captures this, so the service must still exist when an answer arrives.
void ManscdpService::SendParts(const std::string& user,
                               std::shared_ptr<std::vector<std::string>> parts, std::size_t index) {
    // Looked up again for every part: a client that logged out meanwhile gets no more.
    ClientTarget target;
    for (; index < parts->size() && registrar_.TargetFor(user, &target); ++index) {
        std::string error;
        // A platform sends the next part once the client has answered the previous one.
        const bool sent = Send(
            target, (*parts)[index],
            [this, user, parts, index](int status, const sip_t*) {
                // Any status other than 0 moves on, an error answer included, while 0 ends the
                // chain.
                if (status != 0) {
                    SendParts(user, parts, index + 1);
                }
            },
            &error);
        // A part that could not be sent will get no answer to continue from, so the loop itself
        // tries the next one.
        if (sent) {
            return;
        }
    }
}

bool ManscdpService::BuildNotice(const std::string& name,
                                 const std::map<std::string, std::string>& fields,
                                 std::string* utf8, std::string* error) {
    // The name becomes part of a file path, so it is checked before the path is put together.
    if (!IsPlainName(name)) {
        *error = "not a notice name: " + name;
        return false;
    }
    const std::string path = fixtureFolder_ + "/notices/" + name + ".xml";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    TiXmlDocument document;
    document.Parse(text.str().c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Comments in a fixture are meant for its readers and do not go to the client.
    RemoveComments(&document);
    TiXmlElement* root = document.RootElement();
    // A file that did not open leaves the stream in a failed state, so this one test covers a
    // missing file, malformed XML and a document without a root.
    if (!file || document.Error() || root == nullptr) {
        *error = "no notice fixture " + path;
        return false;
    }
    // Set before the fields, so that an "SN" among them wins: a reply to query 17 carries 17,
    // while a notice of the platform's own keeps the running number. The counter advances in both
    // cases.
    SetElementText(root, "SN", std::to_string(nextSn_++));
    for (const auto& field : fields) {
        // A key may be a path below the root, as "Info/IP" in the service answer.
        SetElementText(root, field.first, field.second);
    }
    *utf8 = PrintOneLine(document);
    return true;
}

bool ManscdpService::SendNotice(const std::string& name,
                                const std::map<std::string, std::string>& fields,
                                const std::string& user, SipAgent::AnswerHandler done,
                                std::string* error) {
    std::string utf8;
    // Nothing is sent when the notice cannot be built, and error then holds the reason from
    // BuildNotice.
    return BuildNotice(name, fields, &utf8, error) && SendBody(utf8, user, std::move(done), error);
}

// Looks the client up at the moment of sending, so a user who is no longer registered gives
// kNoClientError.
bool ManscdpService::SendBody(const std::string& utf8, const std::string& user,
                              SipAgent::AnswerHandler done, std::string* error) {
    ClientTarget target;
    if (!registrar_.TargetFor(user, &target)) {
        *error = kNoClientError;
        return false;
    }
    return Send(target, utf8, std::move(done), error);
}

bool ManscdpService::Send(const ClientTarget& target, const std::string& utf8,
                          SipAgent::AnswerHandler done, std::string* error) {
    SipAgent::Request request;
    request.requestUri = target.requestUri;
    request.from = target.from;
    request.to = target.to;
    // Uses the transport stored with the client's target, so the request goes out the way that
    // client is reached.
    request.tport = target.tport;
    request.contentType = kContentType;
    // The conversion can fail, so it comes before anything is handed to the SIP stack.
    if (!FixtureToWire(utf8, &request.body, error)) {
        return false;
    }
    if (!agent_.Send(request, std::move(done))) {
        *error = "the SIP stack refused the request";
        return false;
    }
    return true;
}

// Releases the keepalive transactions that OnMessage left unanswered. Emptying the list makes a
// second call harmless, as no transaction is destroyed twice.
void ManscdpService::Clear() {
    for (nta_incoming_t* irq : silenced_) {
        nta_incoming_destroy(irq);
    }
    silenced_.clear();
}

}  // namespace kvtest
