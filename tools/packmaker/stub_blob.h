// The setup program packmaker carries inside itself, when its build gave it
// one (stub_blob.S); empty otherwise.
#pragma once

#include <string>

std::string EmbeddedStub();
