/*
 * Pairs one ACE::fini with an ACE::init that did not fail.
 */
#include "Channels/Tessel/AceReference.h"

#include <ace/Init_ACE.h>

CAceReference::CAceReference() : up_(ACE::init() != -1) {}

CAceReference::~CAceReference() {
    if (up_) ACE::fini();
}
