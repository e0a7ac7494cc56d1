/*
 * Holds the menu bar as one flat constant table and hands it out by resource id. Nesting is
 * expressed by order alone: a Popup row opens a menu, the rows after it belong to that menu, and
 * an End row closes it. A reader therefore walks the rows from the first and keeps track of what
 * is open.
 */
#include "resources/MenuResource.h"

namespace {

// Initial state of an entry that cannot be chosen yet. Rows with 0 instead, such as the ones for a
// new window or for quitting, can be chosen from the start.
constexpr uint32_t G = MF_GRAYED;
// Initial state of an on/off entry: grayed as well, but already showing its check mark.
constexpr uint32_t GT = MF_GRAYED | MF_CHECKED;

// Each row gives the kind, the command id, the text and the initial flags; Popup, Separator and
// End rows have id 0. Row order is display order and need not follow the ids: 40014 comes after
// 40015. The part of a text after \t names the key and is only a label here. Umlauts and \xDF are
// single-byte codes, and some literals are split after one because a hex escape takes in every hex
// digit that follows: "\xDF" "en" written as one literal would read the e as part of the number.
constexpr MenuResourceItem mainMenu[] = {
    {MenuResourceItem::Popup, 0, "Projekt", 0},
    {MenuResourceItem::Item, 40001, "Neues Fenster\tN", 0},
    {MenuResourceItem::Item, 40002, "Sternenkarte laden\tL", 0},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40003, "Fenster schlie\xDF" "en", 0},
    {MenuResourceItem::Item, 40004, "Astrava beenden", 0},
    {MenuResourceItem::End, 0, "", 0},

    {MenuResourceItem::Popup, 0, "Einstellungen", 0},
    {MenuResourceItem::Item, 40021, "Info-Display\tSpace", GT},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40011, "Koordinatensystem\t1", GT},
    {MenuResourceItem::Item, 40012, "Raster in der Ebene\t2", GT},
    {MenuResourceItem::Item, 40016, "Auflinien\t3", GT},
    {MenuResourceItem::Item, 40017, "Beschriftungen\t4", GT},
    {MenuResourceItem::Item, 40018, "Halos\t5", GT},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40015, "ausgef\xFCllte Volumina\t6", GT},
    {MenuResourceItem::Item, 40014, "Volumina\tTAB", GT},
    {MenuResourceItem::Item, 40042, "alle Volumina einschalten\tShift TAB", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40013, "Himmelsrichtungen\t7", GT},
    {MenuResourceItem::Item, 40025, "alle Objekte beschriften\t8", G},
    {MenuResourceItem::Item, 40039, "alternative Beschriftung\t9", G},
    {MenuResourceItem::Item, 40022, "Sternwolken-Szenerie\t0", GT},
    {MenuResourceItem::Item, 40055, "gro\xDF" "e Sternwolken\tCtrl 0", GT},
    {MenuResourceItem::Item, 40049, "Skybox\tB", G},
    {MenuResourceItem::Item, 40053, "Fadenkreuz\tF", G},
    {MenuResourceItem::Item, 40043, "Distanzlinien halten", G},
    {MenuResourceItem::Item, 40059, "Sonderbeschriftung\t?", GT},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40020, "Legende f\xFCr Volumina\tF5", GT},
    {MenuResourceItem::Item, 40019, "Legende f\xFCr Zugeh\xF6rigkeiten\tF6", GT},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40028, "weniger Details\t-", G},
    {MenuResourceItem::Item, 40026, "mehr Details\t+", G},
    {MenuResourceItem::Item, 40051, "minimale Details\tStrg -", G},
    {MenuResourceItem::Item, 40030, "maximale Details\tStrg +", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40031, "mehr Szenerie\tEinfg", G},
    {MenuResourceItem::Item, 40032, "viel mehr Szenerie\tStrg Einfg", G},
    {MenuResourceItem::Item, 40033, "weniger Szenerie\tEntf", G},
    {MenuResourceItem::Item, 40034, "keine Szenerie\tStrg Entf", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40023, "Sound\tF10", GT},
    {MenuResourceItem::Item, 40024, "ambiente Sounds\tF10", GT},
    {MenuResourceItem::End, 0, "", 0},

    {MenuResourceItem::Popup, 0, "Aktionen", 0},
    {MenuResourceItem::Item, 40010, "Szenen-Reset\tR", G},
    {MenuResourceItem::Item, 40060, "Begr\xFC\xDFungstext erneut anzeigen\tT", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40040, "eine Phase r\xFC" "ckw\xE4rts\tShift F9", G},
    {MenuResourceItem::Item, 40041, "eine Phase vorw\xE4rts\tF9", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40044, "zum vorigen System\tBild hoch", G},
    {MenuResourceItem::Item, 40045, "zum n\xE4" "chsten System\tBild runter", G},
    {MenuResourceItem::Item, 40046, "zum Heimatsystem\tPos1", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40052, "Flugmodus\tF4", G},
    {MenuResourceItem::Item, 40057, "Positionsanzeige\tP", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40036, "Bildschirmschoner-Modus\tF7", G},
    {MenuResourceItem::Item, 40038, "Bildschirmschoner-Modus Plus\tShift F7", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40037, "Vollbildschirm-Modus\tF11", 0},
    {MenuResourceItem::End, 0, "", 0},

    {MenuResourceItem::Popup, 0, "Spezial", 0},
    {MenuResourceItem::Item, 40047, "Suchen\tS", G},
    {MenuResourceItem::Item, 40048, "Screenshot\tF8", G},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40058, "Joystick/Gamepad an\tJ", 0},
    {MenuResourceItem::Item, 40054, "Sicherheits-Modus\tCtrl R", G},
    {MenuResourceItem::Item, 40056, "Registry-Eintr\xE4ge l\xF6schen", 0},
    {MenuResourceItem::Separator, 0, "", 0},
    {MenuResourceItem::Item, 40005, "Informationen\tI", 0},
    {MenuResourceItem::Item, 40050, "Kurzhilfe\tH", G},
    {MenuResourceItem::Item, 40006, "Manual\tM", 0},
    {MenuResourceItem::End, 0, "", 0},

    {MenuResourceItem::End, 0, "", 0},
};

} // namespace

// Returns the static table itself, so the caller must not free it. No length is returned, which
// makes the closing End rows the only limit for a reader; a popup added without its own End would
// shift the nesting of all that follows. The id 101 is also used by the settings dialog, but the
// two lookups are separate and do not clash.
const MenuResourceItem* menuResource(int resourceId)
{
    return resourceId == MainMenuResource ? mainMenu : nullptr;
}
