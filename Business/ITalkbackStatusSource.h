#pragma once
// The door of the talkback status notices. IBusiness's table is a contract between modules
// built apart and takes no new operation, so the business manager offers this one beside it;
// a module finds it from the IBusiness it was given, and so does a test double.
#include "Business/BusinessCallbacks.h"
#include "Business/IBusiness.h"

class ITalkbackStatusSource {
public:
    virtual ~ITalkbackStatusSource() = default;
    // False when either is null; otherwise the talkback status notices go to the callback,
    // on the business library's thread.
    virtual bool SetTalkbackStatusCallback(ChannelStatusCallback callback, void* user) = 0;
};

// The source behind a business interface; null when it offers none.
inline ITalkbackStatusSource* TalkbackStatusOf(IBusiness* business) {
    return dynamic_cast<ITalkbackStatusSource*>(business);
}
