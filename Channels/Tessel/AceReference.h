#pragma once
// Holds ACE initialised for its life. ACE counts its initialisations, so an object whose ACE
// task may outlive the library's UnInit, or run before its Init, keeps ACE up itself.
class CAceReference {
public:
    CAceReference();
    ~CAceReference();
    CAceReference(const CAceReference&) = delete;
    CAceReference& operator=(const CAceReference&) = delete;

    bool IsUp() const { return up_; }

private:
    bool up_;
};
