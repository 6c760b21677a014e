/*
 * Writes and reads the notice of running tours: the header, the device and a list whose entries
 * DecStrategySynInfoXML handles. The list uses the same element name as the strategy catalogue but
 * holds another entry type, so the entry codec must be the same in both methods.
 */
#include "Signalling/Codec/DecoderStrategyRunSynNotifyCmdXML.h"

#include "Signalling/Codec/DecStrategySynInfoXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void DecoderStrategyRunSynNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::WriteList<DecStrategySynInfoXML>(root, xmlcodec::kDecStrategyList,
                                               cmd_.DecStrategyList);
}

bool DecoderStrategyRunSynNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadCountedList<DecStrategySynInfoXML>(root, xmlcodec::kDecStrategyList,
                                                     cmd_.DecStrategyList, cmd_.Num);
    return true;
}
