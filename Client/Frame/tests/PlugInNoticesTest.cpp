// What the plug-ins hear from the main frame: the link going and coming back, and the close
// notice of the common exit.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/tests/MainFrameTestSupport.h"

namespace plug_in_notices_test {

// Asks the loaded probe plug-in itself what it received, through functions it exports. The answers
// therefore show what crossed the module boundary, not what the frame meant to send.
class PlugInNoticesTest : public kvframetest::MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // Must be set before MakeFrame, because the plug-ins are created during start-up.
        ui_.PlugIns().SetFolder(KV_PROBE_PLUGINS);
    }
    // The probe module as the host loaded it.
    void* Probe() {
        // RTLD_NOLOAD gives a handle only if the module is already in the process, and null
        // otherwise, so asking does not load it. A handle obtained here still counts as a
        // reference, and the callers give it back with dlclose.
        return dlopen(KV_PROBE_PLUGINS "/Probe.plx", RTLD_NOW | RTLD_NOLOAD);
    }
    std::vector<unsigned> Messages() {
        std::vector<unsigned> out;
        using Fn = void (*)(std::vector<unsigned>&);
        if (void* m = Probe()) {
            if (auto f = reinterpret_cast<Fn>(dlsym(m, "ProbeMessages"))) f(out);
            dlclose(m);
        }
        return out;
    }
    int Closes() {
        // -1 means the probe could not be asked, which keeps that case apart from a probe that has
        // heard no close notice.
        int closes = -1;
        if (void* m = Probe()) {
            if (auto f = reinterpret_cast<int (*)()>(dlsym(m, "ProbeCloses"))) closes = f();
            dlclose(m);
        }
        return closes;
    }
    static size_t Count(const std::vector<unsigned>& all, unsigned message) {
        size_t n = 0;
        // The comparison counts as 1 or 0.
        for (unsigned m : all) n += m == message;
        return n;
    }
};

TEST_F(PlugInNoticesTest, LinkLostAndBackReachThePlugInsThenTheExitClosesThem) {
    std::vector<std::string> history;
    onInit = [&](CDlgInit& init) -> INT_PTR {
        // Six steps instead of the five without a plug-in: creating the probe is the extra one,
        // and it is counted first.
        EXPECT_TRUE(uitest::WaitFor([&] { return init.TotalSteps() == 6; }));
        const INT_PTR result = AnswerAll(init);
        // Copied here because the start-up window is not available to the test after MakeFrame.
        history = init.ProgressHistory();
        return result;
    };
    MakeFrame();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[1], "（1/6）正在创建探针插件");
    EXPECT_EQ(history.back(), "（6/6）正在获取摄像机资源");

    std::vector<unsigned> duringReconnect;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (!dynamic_cast<CDlgReconnect*>(&d)) return IDCANCEL;
        // A snapshot taken while the link is still down. It must hold the loss and not yet the
        // return, which proves that the two notices are sent at different moments.
        duringReconnect = Messages();
        business_.FireException(1, 1);
        Advance(CDlgReconnect::kTimerMs);
        return IDCANCEL;
    };
    business_.FireException(1, 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return Called("QueryDeviceStatus"); }));
    EXPECT_EQ(Count(duringReconnect, WM_HOST_LINK_LOST), 1u);
    EXPECT_EQ(Count(duringReconnect, WM_HOST_LINK_RESTORED), 0u);
    EXPECT_EQ(Count(Messages(), WM_HOST_LINK_RESTORED), 1u);

    // The lost link alone must not have closed the plug-in. The close notice belongs to the exit
    // that follows.
    EXPECT_EQ(Closes(), 0);
    frame_->PlainClose();
    EXPECT_EQ(Closes(), 1);
    EXPECT_TRUE(Called("Logout"));
}

}  // namespace plug_in_notices_test
