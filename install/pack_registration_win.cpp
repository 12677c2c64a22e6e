#include "install/pack_registration_win.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "identity/pack_identity.h"
#include "install/pack_names.h"
#include "platform/exceptions.h"
#include "store/reg_store_win.h"

namespace {

struct PackValue {
  std::string name;
  std::string text;
};

bool HoldsText(const PackValue& value) {
  // A default unlike the text tells a missing value from a written one.
  const std::string missing = value.text.empty() ? std::string("-") : std::string();
  try {
    return RegStore->ReadValue(kPackSubKey, value.name, missing) == value.text;
  } catch (const ERegistryException&) {
    return false;  // a value of another type is no registration either
  }
}

// What the game's entries held before, so that a registration that cannot
// be completed leaves them as they were: the game sees all three values of
// the new pack file or none of them.
class EntriesBefore {
 public:
  explicit EntriesBefore(const PackValue (&values)[3]) : key_existed_(RegStore->HasSubKey(kPackSubKey)) {
    for (const PackValue& value : values) entries_.push_back(Read(value.name));
  }

  void Restore(const PackValue (&values)[3]) const {
    // A write that raised leaves its key open for the next operation to
    // report; here the next operation is our own clean-up, which knows of
    // it and closes it quietly: the user gets one explanation.
    RegStore->CloseKey();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      try {
        if (entry.kind == Kind::Text) RegStore->WriteValue(kPackSubKey, values[i].name, entry.text);
        if (entry.kind == Kind::Missing) RegStore->DeleteValue(kPackSubKey, values[i].name);
      } catch (const ERegistryException&) {
        // Nothing more can be done; the user is told it is not registered.
        RegStore->CloseKey();
      }
    }
    if (!key_existed_) RegStore->DeleteEmptyKey(kPackSubKey);
  }

 private:
  // A value of another type cannot be put back through the store.
  enum class Kind { Missing, Text, Other };
  struct Entry {
    Kind kind;
    std::string text;
  };

  static Entry Read(const std::string& name) {
    // A text read back never holds a zero byte.
    const std::string missing(1, '\0');
    try {
      std::string text = RegStore->ReadValue(kPackSubKey, name, missing);
      if (text == missing) return Entry{Kind::Missing, std::string()};
      return Entry{Kind::Text, std::move(text)};
    } catch (const ERegistryException&) {
      return Entry{Kind::Other, std::string()};
    }
  }

  bool key_existed_;
  std::vector<Entry> entries_;
};

}  // namespace

std::string RegistrationFailedMessage(const std::string& pack_path) {
  return "The pack file was written to " + pack_path +
         ", but it could not be registered for the game.\r\n"
         "Run the installer as an administrator and install the pack again.";
}

ERegistryException RegistrationRaised(const ERegistryException& raised, const std::string& pack_path) {
  // The system's reason, if it gave one, stays right below the message.
  std::string explanation = raised.Reason();
  if (!explanation.empty()) explanation += "\r\n";
  explanation += "The pack file was written to " + pack_path + ", but it is not registered for the game.\r\n";
  explanation += raised.SystemError() == ERROR_ACCESS_DENIED
                     ? "Run the installer as an administrator and install the pack again."
                     : "Install the pack again.";
  return ERegistryException(raised.Message(), raised.SystemError(), explanation);
}

void RegisterPack(const std::string& pack_path) {
  const PackValue values[] = {
      {PackPathValueName(PackNumber), pack_path},
      {LatinNameValueName(PackNumber), PackTitle},
      {CyrillicNameValueName(PackNumber), PackTitleCyr},
  };
  const EntriesBefore before(values);
  std::optional<ERegistryException> raised;
  try {
    for (const PackValue& value : values) RegStore->WriteValue(kPackSubKey, value.name, value.text);
  } catch (const ERegistryException& e) {
    raised = RegistrationRaised(e, pack_path);
  }
  bool registered = !raised;
  for (const PackValue& value : values) registered = registered && HoldsText(value);
  if (registered) return;
  before.Restore(values);
  if (raised) throw *raised;
  throw ERegistryException(RegistrationFailedMessage(pack_path));
}
