#pragma once
// What the SIP layer keeps with every call in the stack: whose call it is and the ids of its
// dialog and of the last transaction seen. Read and written only under the stack's lock.

// The dialog id that marks a call acted on before its answer: it counts as abandoned.
constexpr int kDialogAbandoned = -2;

struct CallReference {
    int sessionId = -1;
    int callId = -1;
    int dialogId = -1;
    int transactionId = -1;
};
