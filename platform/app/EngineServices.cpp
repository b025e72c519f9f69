#include "EngineServices.h"

#include "core/Scene.h"

namespace lj {

EngineServices::EngineServices(Scene& ioScene, bool inHeadless) {
    if (inHeadless)
        m_browser = std::make_unique<RecordingWebBrowser>();
    else
        m_browser = std::make_unique<SystemWebBrowser>();
    ioScene.SetService<WebBrowser>(m_browser.get());
}

EngineServices::~EngineServices() = default;

} // namespace lj
