#pragma once
// Registration of the ads facade, its trigger components, the mini-game cover and
// the ad SDK layer's scenario entry points.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterAdsTypes(engine::Registry& r);

}  // namespace ironvale
