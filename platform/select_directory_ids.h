// The directory dialog's resource and control identifiers, shared by its
// resource script and its code: macros, as the resource compiler reads them.
#pragma once

#define IDD_SELECT_DIRECTORY 200
#define IDC_NAME_LABEL 100
#define IDC_NAME 101
#define IDC_PATH 102
#define IDC_DIRECTORIES_LABEL 103
#define IDC_DIRECTORIES 104
#define IDC_FILES_LABEL 105
#define IDC_FILES 106
#define IDC_DRIVES_LABEL 107
#define IDC_DRIVES 108
