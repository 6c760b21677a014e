#pragma once
// Result codes of the SIP layer beyond the stack's own negative codes.

constexpr int kSipRefused = -1;                   // the layer's own refusal, or a failure answer
constexpr int kSipDialogNotYet = -2;              // Bye on a call whose dialog does not exist yet
constexpr int kSipRepeatedLogin = -1106;          // onRegister: a newer login replaced this session
constexpr int kSipNoAnswer = -1104;  // onRegister: no answer came (the peer's port is closed)
constexpr int kSipAbandonedCallAnswered = -1402;  // onInvite: a call acted on before its answer
constexpr int kSipBadProtocol = -103;             // CreateServerEx
constexpr int kSipStackFailed = -3;               // CreateServerEx

// The one status this layer answers a peer with when it refuses.
constexpr int kSipRefuseStatus = 421;
