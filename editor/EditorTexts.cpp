/*
 * Holds the editor's French wording in one table and finds it by number. Captions and tooltips go
 * through a second step: a control's id gives a text number, and EditorText turns that number into
 * the text. Lookups that find nothing return null, except FormatEditorText, which hands back the
 * value it was given. Returned pointers stay valid for callers to keep, as they point to literals
 * or to captions held in a static map. Apart from the table, SystemLanguage turns the locale
 * variables of the environment into a language name.
 */
#include "editor/EditorTexts.h"

#include "common/LanguageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// One text and the number it is asked for by. The rows need no order, since the search runs
// through them all, but a number should stand once: the first row with it wins.
struct TEXTENTRY {
    int nID;
    // Accented letters are single Latin-1 bytes, not UTF-8. Some texts are printf formats, and a
    // change of wording must keep their conversions in type and order: 152 takes a number, a name,
    // a number and a name, so moving a %s before its %d would make the caller's arguments misread.
    const char* pszText;
};

// Kept as written: a split literal ends a hex escape before a letter that
// would continue it, and the formatter would break every one onto two lines.
// clang-format off
const TEXTENTRY kTexts[] = {
    {101, "&A propos de l'\xe9" "diteur KAVO..."},
    {102, "Club"},
    {103, "D\xe9tails club"},
    {104, "D\xe9tails manager"},
    {105, "Nom"},
    {106, "R\xe9putation"},
    {107, "D\xe9tails joueurs"},
    {108, "N\xe9 le"},
    {109, "Pays"},
    {110, "&Sauvegarder..."},
    {111, "&Quitter..."},
    {112, "Num\xe9ros maillots"},
    {113, "Nom long"},
    {114, "Nom court"},
    {115, "Modifier..."},
    {116, "OK"},
    {117, "Annuler"},
    {118, "Statistiques"},
    {119, "Modifier joueur"},
    {120, "Editeur KAVO"},
    {121, "Ma\xeetrise"},
    {122, "Tacle"},
    {123, "Passe"},
    {124, "Dribble"},
    {125, "T\xeate"},
    {126, "Tir"},
    {127, "Puiss."},
    {128, "Vitesse"},
    {129, "Condition"},
    {130, "Moral"},
    {131, "Agilit\xe9"},
    {132, "Agressivit\xe9"},
    {133, "Confiance"},
    {134, "Esprit d'\xe9quipe"},
    {135, "Avidit\xe9"},
    {136, "Intelligence"},
    {137, "Volont\xe9"},
    {138, "Influence"},
    {139, "Fragilit\xe9 phys."},
    {140, "Marquage"},
    {141, "Potentiel"},
    {142, "Appliquer"},
    {143, "Quitter l'\xe9" "diteur KAVO"},
    {144, "Sauvegarder l'\xe9" "diteur KAVO"},
    {145, "Annuler toutes les modifications ?"},
    {146, "Sauvegarder toutes les modifications dans un nouveau fichier ?"},
    {147, "Une erreur est survenue pendant la sauvegarde"},
    {148, "Donn\xe9" "es (*.bin)|*.bin||"},
    {149, "Erreur \xe9" "diteur KAVO"},
    // The periods the birth-date checks accept, as the dates they run from
    // and to, and the day the ages are judged on: the world's start, not the
    // computer's date.
    {150, "Les dates que vous venez de saisir ne correspondent pas \xe0 la bonne p\xe9riode.\n\n"
          "La p\xe9riode correcte s'\xe9tend du %s au %s : un manager a de %d \xe0 %d ans le %s, "
          "date de d\xe9part de la partie."},
    {151, "Les dates que vous venez de saisir ne correspondent pas \xe0 la bonne p\xe9riode.\n\n"
          "La p\xe9riode correcte s'\xe9tend du %s au %s : un joueur a de %d \xe0 %d ans le %s, "
          "date de d\xe9part de la partie."},
    {152, "Le num\xe9ro que vous venez de saisir est d\xe9j\xe0 attribu\xe9 \xe0 un autre joueur.\n\n"
          "Echange de num\xe9ro entre %d (%s) et %d (%s)."},
    {154, "A propos de l'\xe9" "diteur KAVO"},
    {155, "Impossible d'allouer de la m\xe9moire ! Quittez les autres applications ou lib\xe9rez de l'espace "
          "disque."},
    {156, "Initialisation"},
    {157, "Chargement des donn\xe9" "es"},
    {158, "Cr\xe9" "ation des pr\xe9noms des joueurs"},
    {159, "Cr\xe9" "ation des noms des joueurs"},
    {160, "Termin\xe9"},
    {161, "Chargement de l'\xe9" "diteur KAVO"},
    {162, "Donn\xe9" "es (*.dat)|*.dat||"},
    {163, "Sauvegarde des pr\xe9noms"},
    {164, "Sauvegarde des noms"},
    {165, "Sauvegarde des donn\xe9" "es"},
    {166, "Sauvegarde de l'\xe9" "diteur KAVO"},
    {167, "Pays"},
    {168, "Nouevelle cr\xe9" "ation de pr\xe9noms"},
    {169, "Nouvelle cr\xe9" "ation de noms"},
    {171, "Notation"},
    {172, "Aper\xe7u."},
    {173, "Place"},
    {174, "Poste"},
    {175, "Entrez une valeur comprise entre %d et %d."},
    // The file picker's and the About box's own words.
    {300, "Dossier"},
    {301, "Nom du fichier"},
    {302, "Type"},
    {303, "Enregistrer"},
    {304, "Le dossier '%s' n'existe pas."},
    {305, "Entrez le nom du fichier."},
    {306, "Le fichier '%s' existe d\xe9j\xe0.\n\nVoulez-vous le remplacer ?"},
    {307, "Impossible d'\xe9" "crire '%s' : le dossier ou le fichier est prot\xe9g\xe9 en \xe9" "criture."},
    {308, "Aucun fichier de ce type dans ce dossier."},
    {309, "Le fichier '%s' est d\xe9j\xe0 choisi pour une autre partie de la sauvegarde."},
    {310, "Quillet, version 1.0"},
    {323, "Le dossier '%s' a d\xe9j\xe0 :"},
    {324, "Voulez-vous les remplacer ?"},
    // What the bottom buttons do, shown under the pointer.
    {325, "Garde les modifications du club et du manager affich\xe9s ; la sauvegarde les \xe9" "crit sur le disque."},
    {326, "\xc9" "crit la base et ses deux dictionnaires de noms (dossier Names \xe0 c\xf4t\xe9 d'elle)."},
    {327, "Quitte l'\xe9" "diteur sans sauvegarder."},
    {328, "Ouvre la fiche du joueur choisi."},
    {311, "L'\xe9" "diteur de la base de d\xe9part de Brellox."},
    {312, "R\xe9" "alis\xe9 par l'\xe9quipe de Brellox."},
    // Why a database cannot be edited or saved.
    {313, "Les dictionnaires de noms ou les tables du dossier Data sont illisibles."},
    {314, "La base de donn\xe9" "es '%s' n'existe pas."},
    {315, "La base de donn\xe9" "es '%s' est endommag\xe9" "e et ne peut pas \xea" "tre modifi\xe9" "e."},
    {316, "La base de donn\xe9" "es '%s' est une partie en cours, pas une base de d\xe9part."},
    {317, "Les dictionnaires de noms du dossier Data\\Names ne sont pas dans l'ordre."},
    {318, "Il n'y a aucune base de donn\xe9" "es \xe0 sauvegarder."},
    {319, "Le code de la base de donn\xe9" "es n'a pas pu d\xe9marrer."},
    // A name left blank.
    {320, "Un nom ne peut pas \xea" "tre vide : l'ancien nom est gard\xe9."},
    {322, "Le nom '%s' a des lettres qui ne peuvent pas s'afficher, marqu\351es d'un ? : \351crivez-les autrement."},
    // Dictionaries that are not the database's own.
    {321, "Les dictionnaires de noms du dossier Data\\Names ne correspondent pas \xe0 la base de donn\xe9" "es '%s' : "
          "%d noms de personnes n'y figurent pas. Rien ne peut \xea" "tre modifi\xe9."},
};
// clang-format on

}  // namespace

// Searches the table from the top and returns the literal itself, with its '&' marks and
// conversions untouched. Null means that no row has the number, so a caller must check before
// using the result as a string.
const char* EditorText(int nID)
{
    for (const TEXTENTRY& entry : kTexts)
        if (entry.nID == nID)
            return entry.pszText;
    return nullptr;
}

// Puts one string into a text that has a single %s, as 304 does: "Names" gives "Le dossier 'Names'
// n'existe pas." Texts with further conversions, such as 152 or 321, must not come through here,
// because only one argument is passed and the others would be read from nowhere.
std::string FormatEditorText(int nID, const std::string& value)
{
    const char* pszFormat = EditorText(nID);
    // Without a format the value alone is still worth showing, so it is returned as it is.
    if (!pszFormat)
        return value;
    char szText[1024];
    // A result longer than 1023 characters is cut off there, with its ending zero kept.
    std::snprintf(szText, sizeof szText, pszFormat, value.c_str());
    return szText;
}

// Gives the caption to draw on a button, or null for an id that has none. Yes and No are answered
// first, from literals; the other ids go through the table to a text number, and the text is kept
// in a static map once its '&' marks are gone.
const char* EditorControlCaption(uint32_t dwID)
{
    static const struct {
        uint32_t dwID;
        // Several buttons may share a text: the OK buttons of the message, player and About boxes
        // all use 116.
        int nText;
    } kCaptions[] = {
        {EDITOR_BUTTON_EDIT_PLAYER, 115}, {EDITOR_BUTTON_APPLY, 142},     {EDITOR_BUTTON_SAVE, 110},
        {EDITOR_BUTTON_QUIT, 111},        {EDITOR_BUTTON_MESSAGE_OK, 116}, {EDITOR_BUTTON_PLAYER_OK, 116},
        {EDITOR_BUTTON_PLAYER_CANCEL, 117},
        {EDITOR_BUTTON_FILE_SAVE, 303},   {EDITOR_BUTTON_FILE_CANCEL, 117}, {EDITOR_BUTTON_ABOUT, 101},
        {EDITOR_BUTTON_ABOUT_OK, 116},
    };
    // The answers of a question have no text of their own in the table.
    if (dwID == EDITOR_BUTTON_MESSAGE_YES)
        return "Oui";
    if (dwID == EDITOR_BUTTON_MESSAGE_NO)
        return "Non";
    // The stripped texts need a home that outlives the call, since a bare pointer is returned. A
    // map fits because adding an entry never moves the ones already there, so earlier pointers
    // stay good.
    static std::map<uint32_t, std::string> s_Captions;
    for (const auto& caption : kCaptions) {
        if (caption.dwID != dwID)
            continue;
        auto it = s_Captions.find(dwID);
        if (it == s_Captions.end()) {
            // Each number in the captions table must exist in the text table: a string cannot be
            // built from null.
            std::string text = EditorText(caption.nText);
            // The '&' is a menu-style key mark and would be drawn as a letter: "&Sauvegarder..."
            // becomes "Sauvegarder...".
            std::erase(text, '&');
            it = s_Captions.emplace(dwID, text).first;
        }
        return it->second.c_str();
    }
    return nullptr;
}

// Returns the table's text directly, without the stripping that captions get, so a tip must be
// written without '&'. Controls without a row here have no tip and give null.
const char* EditorControlToolTip(uint32_t dwID)
{
    static const struct {
        uint32_t dwID;
        int nText;
    } kTips[] = {{EDITOR_BUTTON_APPLY, 325},
                 {EDITOR_BUTTON_SAVE, 326},
                 {EDITOR_BUTTON_QUIT, 327},
                 {EDITOR_BUTTON_EDIT_PLAYER, 328}};
    for (const auto& tip : kTips)
        if (tip.dwID == dwID)
            return EditorText(tip.nText);
    return nullptr;
}

// Names the language of the user's locale, or the fallback when no variable is set or the deciding
// one is not listed.
const char* SystemLanguage()
{
    static const struct {
        // Two letters, compared with the start of the locale, so that "fr_FR.UTF-8" and "fr_CA"
        // both give French.
        const char* pszCode;
        const char* pszLanguage;
    } kLanguages[] = {{"de", "German"}, {"en", "English"}, {"es", "Spanish"}, {"fr", "French"}, {"it", "Italian"}};
    // The usual order of precedence for locale variables: LC_ALL overrides LC_MESSAGES, which
    // overrides LANG.
    for (const char* pszVariable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pszValue = std::getenv(pszVariable);
        // An empty variable counts as unset, and the next one is asked.
        if (!pszValue || !*pszValue)
            continue;
        for (const auto& language : kLanguages)
            if (std::strncmp(pszValue, language.pszCode, 2) == 0)
                return language.pszLanguage;
        // The first variable with a value decides, even when its language is unknown: LC_ALL=C
        // with LANG=fr_FR gives the fallback, not French.
        break;
    }
    return kFallbackLanguage;
}
