/*
 * Describes the consent and privacy components to the engine's registry. RegisterConsentTypes
 * hands over a name and a describing function for a component class; that function lists the
 * fields and operations reachable by name. Static members go in separately, because they belong to
 * the class and not to one object. The quoted names are independent of the C++ identifiers:
 * renaming a member leaves its registered name as it was.
 */
#include "menus/ConsentTypes.h"

#include "menus/AdsConsentFirstController.h"
#include "menus/GameId.h"
#include "menus/PrivacyTextGetter.h"
#include "menus/Privacy_PolicyUIText.h"
#include "platform/Registry.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

void ReflectConsent(engine::TypeBuilder<AdsConsentFirstController>& t) {
  using C = AdsConsentFirstController;
  // kCodeSet marks the two paths as filled in by the load methods, unlike the panel references.
  // WaitForMainMenu is not listed, since Start and On_consentokbutton launch it themselves.
  t.Field("consentad_untickpanel", &C::consentad_untickpanel)
      .Field("consenttad_tickpanel", &C::consenttad_tickpanel)
      .Field("UserSplash", &C::UserSplash)
      .Field("untickPlainLook", &C::untickPlainLook)
      .Field("tickPlainLook", &C::tickPlainLook)
      .Field("imagePath1", &C::imagePath1, engine::kCodeSet)
      .Field("imagePath2", &C::imagePath2, engine::kCodeSet)
      .Op("On_tickbutton", &C::On_tickbutton)
      .Op("On_Untickbutton", &C::On_Untickbutton)
      .Op("On_consentokbutton", &C::On_consentokbutton)
      .Op("On_withdraw", &C::On_withdraw)
      .Op("On_consentokMainbutton", &C::On_consentokMainbutton);
}

void ReflectGameId(engine::TypeBuilder<GameId>& t) { t.Field("gameid", &GameId::gameid); }

void ReflectPrivacyUI(engine::TypeBuilder<Privacy_PolicyUIText>& t) {
  using C = Privacy_PolicyUIText;
  t.Field("privacyUI", &C::privacyUI)
      .Field("filePath", &C::filePath, engine::kCodeSet)
      .Op("PrivacyEnd", &C::PrivacyEnd)
      .Op("OnPrivacyClick", &C::OnPrivacyClick);
}

void ReflectTextGetter(engine::TypeBuilder<PrivacyTextGetter>& t) {
  using C = PrivacyTextGetter;
  t.Field("filePath", &C::filePath, engine::kCodeSet)
      .Field("imagePath", &C::imagePath, engine::kCodeSet)
      .Field("G_loadingsplash", &C::G_loadingsplash)
      .Field("tempaddsprite", &C::tempaddsprite, engine::kCodeSet)
      .Op("onloadprivacycontent", &C::onloadprivacycontent);
}

}  // namespace

void RegisterConsentTypes(engine::Registry& r) {
  r.Component<AdsConsentFirstController>("AdsConsentFirstController", &ReflectConsent);
  r.Component<GameId>("GameId", &ReflectGameId);
  r.Component<Privacy_PolicyUIText>("Privacy_PolicyUIText", &ReflectPrivacyUI);
  r.Component<PrivacyTextGetter>("PrivacyTextGetter", &ReflectTextGetter);
  // The policy text is public; the pass phrase is deliberately not registered.
  r.StaticField("Privacy_PolicyUIText.result", &Privacy_PolicyUIText::result);
  // Passed by address, which is sound because a static member lives as long as the program. The
  // class name in front keeps equal member names of different classes apart.
  r.StaticField("Privacy_PolicyUIText.check", &Privacy_PolicyUIText::check);
  r.StaticField("PrivacyTextGetter.privacy_Content", &PrivacyTextGetter::privacy_Content);
}

}  // namespace ironvale
