#include "bridge/PublishManifest.h"

namespace QuvPython {
// Stand-in: the publish manifest is not built yet.
void WritePublishManifest(const std::string&, unsigned) {}
} // namespace QuvPython
