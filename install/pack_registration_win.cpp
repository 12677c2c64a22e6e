#include "install/pack_registration_win.h"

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

}  // namespace

std::string RegistrationFailedMessage(const std::string& pack_path) {
  return "The pack file was written to " + pack_path +
         ", but it could not be registered for the game.\r\n"
         "Run the installer as an administrator and install the pack again.";
}

void RegisterPack(const std::string& pack_path) {
  const PackValue values[] = {
      {PackPathValueName(PackNumber), pack_path},
      {LatinNameValueName(PackNumber), PackTitle},
      {CyrillicNameValueName(PackNumber), PackTitleCyr},
  };
  try {
    for (const PackValue& value : values) RegStore->WriteValue(kPackSubKey, value.name, value.text);
  } catch (const ERegistryException&) {
    throw ERegistryException(RegistrationFailedMessage(pack_path));
  }
  for (const PackValue& value : values)
    if (!HoldsText(value)) throw ERegistryException(RegistrationFailedMessage(pack_path));
}
