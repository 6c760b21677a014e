/*
 * The constructor hands this object to SetNetInterfaceFactory and the destructor hands in null, so
 * code that asks for a net interface in between gets a recording fake. Fakes report their deletion
 * back through a reference, so the factory must outlive them all.
 */
#pragma once
// Makes recording net interfaces for the business manager under test and keeps the last one.
#include <memory>

#include "Business/NetInterfaceFactory.h"
#include "Business/tests/FakeNetInterface.h"

class FakeNetFactory : public INetInterfaceFactory {
public:
    FakeNetFactory() { SetNetInterfaceFactory(this); }
    ~FakeNetFactory() override { SetNetInterfaceFactory(nullptr); }

    long Init(char*) override { return InitResult; }
    long UnInit() override { return 0; }
    std::unique_ptr<INetInterface> CreateInterface(int, int, const char*, int, long* err) override {
        ++Created;
        if (CreateError != 0) {
            *err = CreateError;
            return nullptr;
        }
        auto net = std::make_unique<Tracked>(*this);
        Last = net.get();
        return net;
    }

    long InitResult = 0;
    long CreateError = 0;
    int Created = 0;
    int Destroyed = 0;
    FakeNetInterface* Last = nullptr;  // null once it is deleted

private:
    class Tracked : public FakeNetInterface {
    public:
        explicit Tracked(FakeNetFactory& owner) : owner_(owner) {}
        ~Tracked() override {
            ++owner_.Destroyed;
            // Deleting an older fake leaves Last on its successor; only the one Last points to
            // clears it.
            if (owner_.Last == this) owner_.Last = nullptr;
        }

    private:
        FakeNetFactory& owner_;
    };
};
