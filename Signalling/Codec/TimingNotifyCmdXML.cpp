/*
 * Builds the timing notice, leaving "Time" out altogether when the record holds none.
 */
#include "Signalling/Codec/TimingNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void TimingNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    if (!cmd_.Time.empty()) xmlcodec::AppendText(root, "Time", cmd_.Time);
}
