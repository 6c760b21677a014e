/*
 * Downloads a recording through the net media layer and passes its packets to the caller's
 * callback. Open opens the first stream and starts a worker, which runs Step on the state word.
 * The stream callbacks only record data and signal states; closing a failed stream, waiting and
 * reopening are left to the worker. The bytes counted in position tell a reopen where to go on.
 */
#include "Channels/Quillo/DownloadChannel.h"

#include "Channels/Quillo/ChannelWorker.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Tessel/Tessel.h"
#include "Platform/Win/TickCount.h"

CDownloadChannel::CDownloadChannel(std::shared_ptr<CPlayStatusNotifyTask> task, CTessel* tessel)
    : CVideoChannel(std::move(task), tessel) {}

CDownloadChannel::~CDownloadChannel() { Stop(); }

long CDownloadChannel::OpenStream() {
    return layer->OpenDownloadStream(&record, position.load(), true);
}

int CDownloadChannel::Open(const HLV_DATA_TYPE::RECORD_INFO* rec, int64_t start) {
    if (rec == nullptr || start < 0) return -1;
    record = *rec;
    position.store(start);
    dataSinceOpen.store(false);
    const long stream = OpenStream();
    if (stream < 0) return static_cast<int>(stream);
    lastDataAt.store(GetTickCount64());
    state.Store(kOpen);
    PostStatus(kChannelStatusOpened, kKind);
    // Only now can the stream's answer reach the channel (by its handle): a Signal(kReady)
    // before the state above would be overwritten and the download never post its 0.
    streamHandle.store(stream);
    // Set before the thread starts, since Run tests it first and would end at once.
    threadRunning.store(true);
    if (!StartChannelWorker(thread, "qu-download", [this] { Run(); })) {
        threadRunning.store(false);
        CloseStream();
        return -1;
    }
    ClaimStream(stream);
    return 0;
}

void CDownloadChannel::Stop() {
    // The worker is joined before the stream is closed; otherwise it could still open a new one
    // that nobody closes.
    threadRunning.store(false);
    JoinChannelWorker(thread);
    CloseStream();
}

void CDownloadChannel::Shutdown() { Stop(); }

void CDownloadChannel::CloseStream() {
    // The exchange hands the handle to one caller only, so a stream is not closed twice when the
    // worker and another thread both get here.
    const long stream = streamHandle.exchange(-1);
    if (stream != -1) layer->CloseDownloadStream(stream);
}

void CDownloadChannel::Run() {
    while (threadRunning.load()) {
        TellEndWhenQuiet();
        if (!Step(state.Load())) break;
    }
}

void CDownloadChannel::OnNormalEnd(std::function<void()> tell) {
    ended.store(true);
    std::lock_guard<std::mutex> guard(endLock);
    endTell = std::move(tell);
    recordingEnd.Restart();
}

void CDownloadChannel::TellEndWhenQuiet() {
    std::function<void()> tell;
    {
        std::lock_guard<std::mutex> guard(endLock);
        if (!endTell) return;
        if (!recordingEnd.Reached(GetTickCount64(), lastDataAt.load())) return;
        // The swap empties endTell, so a notice is told once. It runs after the lock is released,
        // so a slow tell does not hold up OnNormalEnd.
        tell.swap(endTell);
    }
    tell();
}

bool CDownloadChannel::Step(int current) {
    switch (current) {
        case kError:
        case kTimedOut:
            if (!reconnectEnabled.load()) {
                ChannelWorkerPause();
                return true;
            }
            CloseStream();
            // Advance, not Store: a kClosedForGood signalled while the stream was being closed
            // must not be overwritten.
            Advance(current, kReopen);
            return true;
        case kExceptionEnd:
            CloseStream();
            Advance(kExceptionEnd, kReopen);
            return true;
        case kFirstPacket:
            if (Advance(kFirstPacket, kDownloading)) PostStatus(kChannelStatusPlaying, kKind);
            return true;
        case kReopen: {
            // The wait counts from the last data, not from the failure: with an interval of 5000
            // and a last packet at 10000, the reopen starts at 15000.
            if (GetTickCount64() - lastDataAt.load() < reconnectInterval.load()) {
                ChannelWorkerPause();
                return true;
            }
            dataSinceOpen.store(false);
            const long stream = OpenStream();
            if (stream > 0) {
                // The 100 goes out before the new stream can reach the channel: its answer
                // (Signal(kReady)) overtaking the move would leave the reopen without its 100.
                if (Advance(kReopen, kOpen)) PostStatus(kChannelStatusOpened, kKind);
                streamHandle.store(stream);
                ClaimStream(stream);
            } else {
                Advance(kReopen, kError);
            }
            return true;
        }
        case kClosedForGood:
            CloseStream();
            threadRunning.store(false);
            PostStatus(closeCode.load(), kKind);
            return false;
        default:
            ChannelWorkerPause();
            return true;
    }
}

void CDownloadChannel::OnStreamStatus(int code, int) {
    if (code == 0) {
        lastDataAt.store(GetTickCount64());
        rateStatistics.RestartClock();
        Signal(kReady);
        // Data that came first counts as the first packet.
        if (dataSinceOpen.load()) Advance(kReady, kFirstPacket);
    } else if (ended.load()) {
        // After the whole recording came, a closing stream must not download it again.
    } else if (code == -1 || code == -2 || code == -3) {
        Signal(kError);
    } else if (code == -4) {
        // A paused download sends nothing, and that is no failure.
        if (lastControlType.load() != kPausedCommand) Signal(kTimedOut);
    } else if (IsFatalRecordingCode(code)) {
        // Stored before the signal, because the worker posts this code as soon as it sees the
        // state.
        closeCode.store(code);
        Signal(kClosedForGood);
    }
}

void CDownloadChannel::OnStreamData(int extValue, char payloadType, const char* data, int len) {
    rateStatistics.Add(len);
    lastDataAt.store(GetTickCount64());
    CallDataCallback(extValue, payloadType, data, len);
    // Counted after the callback has had the packet: a start of 1000 and packets of 1400 and 600
    // bytes make a reopen begin at 3000.
    position.fetch_add(len);
    // Set before the Advance, while OnStreamStatus signals kReady before it reads this flag.
    // Whichever thread comes second sees the other's step, so the first packet is not missed.
    dataSinceOpen.store(true);
    Advance(kReady, kFirstPacket);
}

void CDownloadChannel::OnForceClose(int code) {
    closeCode.store(code);
    Signal(kClosedForGood);
}

void CDownloadChannel::OnExceptionEnd() { Signal(kExceptionEnd); }

int CDownloadChannel::GetVideoKBPS(float* out) { return rateStatistics.GetVideoKBPS(out); }
