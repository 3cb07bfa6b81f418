// The library's exports: the engine hands over its application interface,
// then asks for the extension.

#include "core/Data.h"
#include "extensions/openvr/ParvexApplication.h"
#include "extensions/openvr/ParvexExtension.h"
#include "extensions/openvr/ParvexScript.h"

namespace {

quv::Application* application = nullptr;

} // namespace

quv::Application* parvexApplication()
{
    return application;
}

void setParvexApplication(quv::Application* handedOver)
{
    application = handedOver;
}

extern "C" __attribute__((visibility("default"))) void SetQuvaneApplication(quv::Application* handedOver)
{
    setParvexApplication(handedOver);
}

// A cluster client gets a stub: its frames and eyes belong to the master.
extern "C" __attribute__((visibility("default"))) quv::Extension* CreateQuvaneExtension(quv::Data& options)
{
    if (options.getValueOr<bool>("cluster_client", false))
        return new quv::ClusterClientExtension;
    runEmbeddedScript(kParvexScript);
    return new ParvexExtension;
}
