#pragma once
#include "platform/dialogs/dialog_template.h"

// The templates of the spell dialogs, and the ids of their controls.

// 277: the spell checker.
constexpr UINT IDD_SPELL_CHECKER = 277;
constexpr UINT IDC_SPELL_WORD = 201;
constexpr UINT IDC_SPELL_DICTIONARIES = 209;
constexpr UINT IDC_SPELL_REPLACEMENT = 210;
constexpr UINT IDC_SPELL_SUGGESTIONS = 234;
constexpr UINT IDC_SPELL_ADD = 247;
constexpr UINT IDC_SPELL_IGNORE_ALL = 250;
constexpr UINT IDC_SPELL_CHANGE = 251;
constexpr UINT IDC_SPELL_CHANGE_ALL = 252;
constexpr UINT IDC_SPELL_MISSPELLING_LABEL = 253;
constexpr UINT IDC_SPELL_REPLACE_LABEL = 254;
constexpr UINT IDC_SPELL_SUGGESTION_LABEL = 255;
constexpr UINT IDC_SPELL_LANG_LABEL = 256;
constexpr UINT IDC_SPELL_CANCEL = 263;
const DialogTemplate& SpellCheckerTemplate();

// 280: the dictionary choice.
constexpr UINT IDD_SELECT_DICTIONARY = 280;
constexpr UINT IDC_DICTIONARY_LIST = 234;
constexpr UINT IDC_DICTIONARY_INFO = 265;
const DialogTemplate& SelectDictionaryTemplate();
