#include "plugins/Lumet/Pane/PaneSeams.h"

namespace lumet {

PaneSeams& Seams() {
    static PaneSeams seams;
    return seams;
}

}  // namespace lumet
