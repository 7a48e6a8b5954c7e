#pragma once
namespace engine {
class Registry;
// AudioSource, Animation, Animator, ParticleSystem, Renderer, MeshRenderer,
// Camera, Light and the RenderSettings static fields.
void RegisterMediaTypes(Registry& r);
}  // namespace engine
