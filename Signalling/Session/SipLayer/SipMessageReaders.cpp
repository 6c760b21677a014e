#include "Signalling/Session/SipLayer/SipMessageReaders.h"

#include <osipparser2/osip_port.h>

#include <cstring>

#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

constexpr size_t kSubjectIdArea = 30;

std::string ViaParam(osip_via_t* via, const char* name, bool* present) {
    osip_generic_param_t* param = nullptr;
    *present =
        osip_via_param_get_byname(via, const_cast<char*>(name), &param) == 0 && param != nullptr;
    return *present && param->gvalue != nullptr ? param->gvalue : "";
}

}  // namespace

void GetViaSourceAddress(const osip_message_t* message, char** address, int* port) {
    *address = nullptr;
    *port = 0;
    osip_via_t* via = nullptr;
    if (message == nullptr ||
        osip_message_get_via(const_cast<osip_message_t*>(message), 0, &via) < 0 || via == nullptr) {
        return;
    }
    bool present = false;
    std::string ip = ViaParam(via, "maddr", &present);
    if (!present) ip = ViaParam(via, "received", &present);
    if (!present) ip = via->host != nullptr ? via->host : "";
    std::string rport = ViaParam(via, "rport", &present);
    if (!rport.empty()) {
        *port = TextToInt(rport.c_str());
    } else if (via->port != nullptr) {
        *port = TextToInt(via->port);
    } else {
        *port = kDefaultSipPort;
    }
    *address = osip_strdup(ip.c_str());
}

SipAddress SourceAddress(const osip_message_t* message) {
    char* text = nullptr;
    SipAddress address;
    GetViaSourceAddress(message, &text, &address.port);
    if (text != nullptr) address.ip = text;
    osip_free(text);
    return address;
}

SipAddress ToAddress(const osip_message_t* message) {
    SipAddress address;
    if (message == nullptr || message->to == nullptr || message->to->url == nullptr) {
        return address;
    }
    const osip_uri_t* uri = message->to->url;
    address.ip = uri->host != nullptr ? uri->host : "";
    address.port = uri->port != nullptr ? TextToInt(uri->port) : kDefaultSipPort;
    return address;
}

SipBodyText::SipBodyText(const osip_message_t* message) {
    osip_body_t* body = nullptr;
    if (message == nullptr ||
        osip_message_get_body(const_cast<osip_message_t*>(message), 0, &body) < 0 ||
        body == nullptr) {
        return;
    }
    char* raw = nullptr;
    size_t length = 0;
    if (osip_body_to_str(body, &raw, &length) != 0 || raw == nullptr) {
        osip_free(raw);
        return;
    }
    // oSIP hands the bytes over without a terminator; the notifier gets a C text.
    text_ = static_cast<char*>(osip_malloc(length + 1));
    if (text_ != nullptr) {
        std::memcpy(text_, raw, length);
        text_[length] = '\0';
        length_ = static_cast<int>(length);
    }
    osip_free(raw);
}

SipBodyText::~SipBodyText() { osip_free(text_); }

bool IsRequestOf(const osip_message_t* message, const char* method) {
    return message != nullptr && message->status_code == 0 && message->sip_method != nullptr &&
           std::strcmp(message->sip_method, method) == 0;
}

std::string HeaderValue(const osip_message_t* message, const char* name) {
    osip_header_t* header = nullptr;
    if (message == nullptr || osip_message_header_get_byname(message, name, 0, &header) < 0 ||
        header == nullptr || header->hvalue == nullptr) {
        return "";
    }
    return header->hvalue;
}

std::string FromUser(const osip_message_t* message) {
    if (message == nullptr || message->from == nullptr || message->from->url == nullptr ||
        message->from->url->username == nullptr) {
        return "";
    }
    return message->from->url->username;
}

std::string InviteSubjectId(const std::string& subject) {
    if (subject.find(',') == std::string::npos) return subject;
    std::string sender = subject.substr(0, subject.find(':'));
    return sender.substr(0, kSubjectIdArea - 1);
}

int FailureAnswerResult(const SipBodyText& answerBody) {
    if (answerBody.Empty()) return -1;
    int code = TextToInt(answerBody.Text());
    return code != 0 ? code : -1;
}

std::string WithoutQuotes(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '"') out.push_back(c);
    }
    return out;
}

std::string RealmWithoutQuotes(const std::string& realm) {
    size_t open = realm.find('"');
    if (open == std::string::npos) return realm;
    size_t close = realm.find('"', open + 1);
    return realm.substr(open + 1,
                        close == std::string::npos ? std::string::npos : close - open - 1);
}
