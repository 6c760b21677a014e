#pragma once
// Something a thread may sleep on that a stopping session must be able to wake at once.
namespace SOKEL_LIB {

class Wakeable {
public:
    // Wakes every thread sleeping on this; they look at the stop flag and return.
    virtual void Wake() = 0;

protected:
    ~Wakeable() = default;
};

}  // namespace SOKEL_LIB
