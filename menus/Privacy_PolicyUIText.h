#pragma once
// Fills text labels with the privacy policy. The encrypted text is read and
// decrypted once per run and kept in `result`; later components reuse it. In the
// consent scene (build index 0) a returning player's labels are left alone.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class Text;
}

namespace ironvale {

class Privacy_PolicyUIText : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> privacyUI;  // editor-set
  std::string filePath;                              // code-set: the encrypted text's file

  static inline std::string result;  // the decrypted policy, empty until (or unless) read
  static inline bool check = false;  // the text has been requested in this run

  void Start() override;

  void PrivacyEnd();      // logs "PrivacyEnd"
  void OnPrivacyClick();  // does nothing

 private:
  void LoadText();
  void FillLabels();
  engine::Routine FetchText();        // android: the text is fetched as a URL
  engine::Routine FillWhenFetched();  // the text is requested but still on its way
  // An android fetch under way (set for the life of its routine).
  static inline bool fetching_ = false;
};

}  // namespace ironvale
