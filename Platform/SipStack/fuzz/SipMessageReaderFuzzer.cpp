// libFuzzer target over what the stack does with a peer's bytes: the first byte picks a
// datagram or a TCP stream (cut by the framer); each message is read, and a message that
// reads is copied, written back and answered as the stack would.
#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/SipStack/SipMessageFactory.h"
#include "Platform/SipStack/SipMessageReader.h"
#include "Platform/SipStack/SipStreamFramer.h"

namespace {

void WriteBack(const osip_message_t* message) {
    char* text = nullptr;
    size_t length = 0;
    if (osip_message_to_str(const_cast<osip_message_t*>(message), &text, &length) == 0) {
        osip_free(text);
    }
}

void Serve(const std::string& data) {
    kvsip::SipReading reading = kvsip::SipMessageReader::Read(data.data(), data.size());
    if (reading.event == nullptr) return;
    osip_message_t* message = reading.event->sip;
    osip_message_t* copy = nullptr;
    if (osip_message_clone(message, &copy) == 0) osip_message_free(copy);
    WriteBack(message);
    if (message->status_code == 0) {
        kvsip::SipMessageFactory factory;
        osip_message_t* answer = nullptr;
        int status = reading.refuse != 0 ? reading.refuse : 200;
        if (factory.BuildResponse(message, status, "fuzz", &answer) == 0) {
            WriteBack(answer);
            osip_message_free(answer);
        }
    }
    osip_event_free(reading.event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool initialised = (parser_init(), true);
    (void)initialised;
    if (size == 0) return 0;
    bool stream = (data[0] & 1) != 0;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!stream) {
        Serve(rest);
        return 0;
    }
    kvsip::SipStreamFramer framer;
    framer.Append(rest.data(), rest.size());
    std::string message;
    while (framer.Next(&message) == kvsip::SipStreamFramer::Result::kMessage) Serve(message);
    return 0;
}
