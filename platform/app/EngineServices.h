#pragma once

#include "WebPage.h"

#include <memory>

namespace lj {

class Scene;

// Every engine service the game reaches through Scene::Service<T>(), made and registered in one
// place, in the order their frame phases need.
class EngineServices {
public:
    EngineServices(Scene& ioScene, bool inHeadless);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    WebBrowser& Browser() { return *m_browser; }

private:
    std::unique_ptr<WebBrowser> m_browser;
};

} // namespace lj
