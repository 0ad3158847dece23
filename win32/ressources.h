// Identifiers shared by obitrans.rc and the code.
#pragma once

#define IDI_OBITRANS 1
#define IDD_SAISIE 100
#define IDC_INVITE 101
#define IDC_TEXTE 102
