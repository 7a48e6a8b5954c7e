/*
 * Ties the media components, their enums, one record and the static settings to the names a
 * Registry knows them by. RegisterMediaTypes is the way in: it hands the registry a Reflect
 * function for each type that has members to bind, and that function lists the type's fields and
 * operations on a TypeBuilder. Names are plain strings beside member pointers, so renaming a C++
 * member leaves the text name as it was, while changing the string changes what scene files and
 * callers must write.
 */
#include "platform/media/MediaTypes.h"

#include "platform/Registry.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorPose.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/QualitySettings.h"
#include "platform/media/RenderSettings.h"

namespace engine {

namespace {

// Fields carry state and Ops are member functions bound by name. Each pointer is passed bare here;
// ReflectAnimation shows the form needed once a function is overloaded.
void ReflectAudioSource(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("group", &AudioSource::group)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

// Play and Stop are cast because a bare &Animation::Play would name a whole set of overloads. The
// casts pick the Play that takes a clip name and returns bool, and the Stop without arguments;
// other overloads are not bound here.
void ReflectAnimation(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Op("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
      .Op("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

void ReflectAnimator(TypeBuilder<Animator>& t) {
  t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger)
      .Op("Play", &Animator::Play);
}

// Binds fields and no Op, so this type offers nothing to call by name. The fields typed by other
// components or assets go through the same Field call as the plain numbers.
void ReflectAnimatorPose(TypeBuilder<AnimatorPose>& t) {
  t.Field("animator", &AnimatorPose::animator)
      .Field("parameter", &AnimatorPose::parameter)
      .Field("target", &AnimatorPose::target)
      .Field("from", &AnimatorPose::from)
      .Field("to", &AnimatorPose::to)
      .Field("defaultValue", &AnimatorPose::defaultValue)
      .Field("positionAt0", &AnimatorPose::positionAt0)
      .Field("positionAt1", &AnimatorPose::positionAt1)
      .Field("eulerAt0", &AnimatorPose::eulerAt0)
      .Field("eulerAt1", &AnimatorPose::eulerAt1)
      .Field("smoothing", &AnimatorPose::smoothing)
      .Field("activeWhenTrue", &AnimatorPose::activeWhenTrue);
}

// Describes a value nested in another type, not a component: ParticleSystem::emission holds it,
// and RegisterMediaTypes passes this function to Record instead of Component.
void ReflectEmission(TypeBuilder<ParticleEmission>& t) {
  t.Field("enabled", &ParticleEmission::enabled)
      .Field("rateOverTime", &ParticleEmission::rateOverTime);
}

// "emission" is bound as one field whose inner names come from ReflectEmission, and "renderMode"
// takes its texts from the ParticleRenderMode enum. A new member of ParticleSystem stays unknown
// to the registry until it gets a line here.
void ReflectParticleSystem(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("emission", &ParticleSystem::emission)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("renderMode", &ParticleSystem::renderMode)
      .Field("additive", &ParticleSystem::additive)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("Emit", &ParticleSystem::Emit);
}

// Binds what MeshRenderer itself declares. Its base, Renderer, is named as the second type
// argument at the Component call in RegisterMediaTypes, not here.
void ReflectMeshRenderer(TypeBuilder<MeshRenderer>& t) {
  t.Field("shape", &MeshRenderer::shape)
      .Field("color", &MeshRenderer::color)
      .Field("mesh", &MeshRenderer::mesh)
      .Field("node", &MeshRenderer::node)
      .Field("fit", &MeshRenderer::fit)
      .Field("texture", &MeshRenderer::texture)
      .Field("normalMap", &MeshRenderer::normalMap)
      .Field("textureScale", &MeshRenderer::textureScale)
      .Field("roughness", &MeshRenderer::roughness)
      .Field("metalness", &MeshRenderer::metalness)
      .Field("emission", &MeshRenderer::emission)
      .Field("additive", &MeshRenderer::additive)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void ReflectCamera(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);
}

// Two names lead to the one member Light::type, so a value set through either shows through both.
void ReflectLight(TypeBuilder<Light>& t) {
  // "type" names the component in a scene file, so the light's kind is written
  // "lightType" there ({"type": "Light", "lightType": "Point"}).
  t.Field("type", &Light::type)
      .Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace

// Enums come first, then the record, then the components whose fields use them, then the static
// fields. An enumerator added in a header needs its pair here as well, or it has no text: a new
// MeshShape, for example, would compile and still be missing from this table.
void RegisterMediaTypes(Registry& r) {
  r.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                {"Once", WrapMode::Once},
                                {"Loop", WrapMode::Loop},
                                {"PingPong", WrapMode::PingPong},
                                {"ClampForever", WrapMode::ClampForever}});
  r.Enum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                  {"Sphere", MeshShape::Sphere},
                                  {"Cylinder", MeshShape::Cylinder},
                                  {"Capsule", MeshShape::Capsule},
                                  {"Plane", MeshShape::Plane},
                                  {"Quad", MeshShape::Quad},
                                  {"None", MeshShape::None}});
  r.Enum<ParticleRenderMode>("ParticleRenderMode", {{"Billboard", ParticleRenderMode::Billboard},
                                                    {"Box", ParticleRenderMode::Box}});
  r.Enum<GraphicsQuality>("GraphicsQuality",
                          {{"Low", GraphicsQuality::Low}, {"High", GraphicsQuality::High}});
  r.Enum<AudioGroup>("AudioGroup",
                     {{"Effects", AudioGroup::Effects}, {"Music", AudioGroup::Music}});
  r.Enum<LightType>("LightType", {{"Directional", LightType::Directional},
                                  {"Point", LightType::Point},
                                  {"Spot", LightType::Spot}});
  // Registered ahead of ParticleSystem, which has a field of this type.
  r.Record<ParticleEmission>("ParticleEmission", &ReflectEmission);

  r.Component<AudioSource>("AudioSource", &ReflectAudioSource);
  r.Component<Animation>("Animation", &ReflectAnimation);
  r.Component<Animator>("Animator", &ReflectAnimator);
  r.Component<AnimatorPose>("AnimatorPose", &ReflectAnimatorPose);
  r.Component<ParticleSystem>("ParticleSystem", &ReflectParticleSystem);
  // Registered without a Reflect function, so it binds no fields of its own. It stands before
  // MeshRenderer, which names it as its base on the next line.
  r.Component<Renderer>("Renderer");
  r.Component<MeshRenderer, Renderer>("MeshRenderer", &ReflectMeshRenderer);
  r.Component<Camera>("Camera", &ReflectCamera);
  r.Component<Light>("Light", &ReflectLight);

  // The dotted name is a single string, not a path through a registered type. These bind addresses
  // of static members, one value for the whole process, not one per object.
  r.StaticField("QualitySettings.level", &QualitySettings::level);
  // MediaModule calls RenderSettings::Reset when it is installed and whenever a scene unloads, so
  // what is set through these names does not outlast the scene. QualitySettings.level above is not
  // part of that reset.
  r.StaticField("RenderSettings.skybox", &RenderSettings::skybox);
  r.StaticField("RenderSettings.skyColor", &RenderSettings::skyColor);
  r.StaticField("RenderSettings.backdrop", &RenderSettings::backdrop);
  r.StaticField("RenderSettings.backdropColor", &RenderSettings::backdropColor);
  r.StaticField("RenderSettings.ambientLight", &RenderSettings::ambientLight);
  r.StaticField("RenderSettings.fog", &RenderSettings::fog);
  r.StaticField("RenderSettings.fogColor", &RenderSettings::fogColor);
  r.StaticField("RenderSettings.fogDensity", &RenderSettings::fogDensity);
  r.StaticField("RenderSettings.cloudCover", &RenderSettings::cloudCover);
  r.StaticField("RenderSettings.starDensity", &RenderSettings::starDensity);
}

}  // namespace engine
