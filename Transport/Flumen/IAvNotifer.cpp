/*
 * Default answers for the callbacks an implementer may leave out: each ignores its arguments and
 * reports 0 or kHandleRsltOk, while the pure virtual ones must still be supplied.
 */
#include "Transport/Flumen/IAvNotifer.h"

long IAvNotifer::onRecvAvPacket(long, int, int, char, const char*, int, unsigned short,
                                unsigned int, bool, KvDOMAIN::InetAddress&, void*) {
    return 0;
}

long IAvNotifer::OnAvUdpAck(long, int, KvDOMAIN::InetAddress&, void*) { return 0; }

long IAvNotifer::OnSendActive(long) { return 0; }

EnHandleRslt IAvNotifer::OnConnect(long, KvDOMAIN::InetAddress) { return kHandleRsltOk; }

EnHandleRslt IAvNotifer::OnAccept(long) { return kHandleRsltOk; }

EnHandleRslt IAvNotifer::OnSend(long, const unsigned char*, int) { return kHandleRsltOk; }
