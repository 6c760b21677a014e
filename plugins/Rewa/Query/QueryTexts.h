#pragma once
// What the two query panels share: printf-style texts, the search right of a camera and the
// tip for a search that found nothing or failed.
#include <functional>
#include <string>

class IBusiness;

namespace rewa {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// JudgePrivilege(id, 3): only 0 lets the search through; -1201 and any other refusal are
// told in the tip.
bool SearchAllowed(IBusiness& business, const std::string& cameraId,
                   const std::function<void(const std::string&)>& tip);

// A record search's answer tip: refused by the administrator, failed with its code, or empty.
std::string RecordResultTip(const std::string& name, int error);

}  // namespace rewa
