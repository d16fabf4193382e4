// The preferences sheet ("Options"), its pages and the font chooser page.
#include "resources/PreferencesIds.h"
#include "resources/Templates.h"

namespace {

// Describes the preferences sheet, its pages and the font page as tables of controls and of text
// keys, and registers them with KTemplates during the initialisation of globals. The laser, wind
// and scoreboard pages share one block of connection controls: LinkControls builds its layout,
// LinkTexts its text keys, and Join appends each to the page's own rows. Both helpers read the
// same array of ten ids per device, which keeps labels and texts in step. Layouts and texts are
// matched by dialog and control id, so an id must be the same in both lists.
constexpr int kIdOk = 1;
// These two ids appear in the sheet's layout and again in its text rows. They equal the Windows
// values IDOK and IDCANCEL, so changing them here would part them from that convention.
constexpr int kIdCancel = 2;

using C = KCtlKind;

// The serial lists of a device page: label and list for baud, data bits,
// parity, stop bits and flow control, one row each from y, then the port
// and the address in the same places (a link shows one set or the other).
std::vector<KControlTemplate> LinkControls(int linkLabel, int link, const int (&serial)[10], int portLabel,
                                           int port, int addressLabel, int address, int x, int y) {
    // Builds 16 controls: this pair for choosing the link, ten for the serial settings, and four
    // for port and address. Labels start at x and fields at x + 64, so a block placed at x 220 has
    // its lists from 284 to 394, inside the 425-wide laser and wind pages. The label's top is 2
    // units below the list's, to bring the small text level with the field. Rows that stop after
    // the height leave the flags at their default.
    std::vector<KControlTemplate> out{
        {C::Static, linkLabel, u"Serial:", x, y + 2, 60, 8},
        {C::DropList, link, nullptr, x + 64, y, 110, 100, KS_TABSTOP | KS_VSCROLL},
    };
    // The bound 5 goes with the ten ids: each pass uses two of them. The parameter is a reference
    // to an array of exactly ten, so an array of another size does not compile.
    for (int i = 0; i < 5; ++i) {
        // The first 20 steps over the link list's own row, and each setting then takes 20 more.
        // With y 24 the rows fall at 44, 64, 84, 104 and 124; with the scoreboard page's y 100
        // they run from 120 to 200.
        const int row = y + 20 + 20 * i;
        // Even places in the array hold the label ids. The text is empty here because LinkTexts
        // binds a key to this same id; a label without that binding would get no text from these
        // tables.
        out.push_back({C::Static, serial[2 * i], u"", x, row + 2, 60, 8});
        // Odd places hold the list ids, so for i = 3 the label is serial[6] and the list
        // serial[7], the stop bits in the arrays below. The template gives a list no text and no
        // entries, so its choices have to be filled in by code that knows the id.
        out.push_back({C::DropList, serial[2 * i + 1], nullptr, x + 64, row, 110, 100, KS_TABSTOP | KS_VSCROLL});
    }
    // From here on the controls reuse the space of the first serial rows. These tables mark
    // neither set as hidden, so the code that runs the page has to show one set and hide the other
    // whenever the link changes; with both visible they would be drawn over each other.
    out.push_back({C::Static, portLabel, u"Port Number:", x, y + 20, 60, 8});
    // The box shares its top, y + 20, with the baud list. KS_NUMBER is set because a port is a
    // plain number; the range is not part of the template and has to be checked where the value is
    // read.
    out.push_back({C::Edit, port, u"", x + 64, y + 20, 60, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER});
    // This label must keep its own id, apart from the data bits label in the same area, because
    // the two sets are shown and hidden by id and carry different texts.
    out.push_back({C::Static, addressLabel, u"IP Address:", x, y + 38, 60, 8});
    // The box shares its top, y + 40, with the data bits list: 64 when y is 24. It has no
    // KS_NUMBER, since an IP address also contains dots, and it is as wide as the lists to leave
    // room for a full address.
    out.push_back({C::Edit, address, u"", x + 64, y + 40, 110, 13, KS_BORDER | KS_TABSTOP});
    // The order is fixed: link, serial pairs, port, address. Join puts the block behind the page's
    // own controls and keeps this order.
    return out;
}

// The texts of a device page's link controls (the ids as LinkControls takes them).
std::vector<KTextBinding> LinkTexts(int linkLabel, const int (&serial)[10], int portLabel, int addressLabel) {
    // The keys must stand in the order of the label ids in the serial arrays: baud, data bits,
    // parity, stop bits, flow control. Nothing ties the two together except the position, so
    // swapping two keys would compile and put the wrong caption beside a list. The array is local,
    // but the literals it points to last for the whole run, so the pointers stored in the bindings
    // stay valid after the return.
    const char16_t* const keys[5] = {
        u"\\Strings\\Dialogs\\Preferences\\Communication\\BaudRate",
        u"\\Strings\\Dialogs\\Preferences\\Communication\\DataBits",
        u"\\Strings\\Dialogs\\Preferences\\Communication\\Parity",
        u"\\Strings\\Dialogs\\Preferences\\Communication\\StopBits",
        u"\\Strings\\Dialogs\\Preferences\\Communication\\FlowControl",
    };
    // These three labels are bound by name because they lie outside the serial array. The keys
    // belong to a common Communication branch that the database page also uses for its own link,
    // port and address, so a changed translation shows on all those pages.
    std::vector<KTextBinding> out{
        {KTextPlace::Label, linkLabel, u"\\Strings\\Dialogs\\Preferences\\Communication\\Serial"},
        {KTextPlace::Label, portLabel, u"\\Strings\\Dialogs\\Preferences\\Communication\\Port"},
        {KTextPlace::Label, addressLabel, u"\\Strings\\Dialogs\\Preferences\\Communication\\IPAddress"},
    };
    // Only the even places are read, that is the labels: i = 2 binds serial[4], the parity label,
    // to the Parity key. The lists at the odd places get no binding, as their contents are not
    // captions.
    for (int i = 0; i < 5; ++i) out.push_back({KTextPlace::Label, serial[2 * i], keys[i]});
    // Eight bindings result, three fixed and five serial, one for each label that LinkControls
    // creates. A label added there needs a binding added here.
    return out;
}

// Appends the later lists to the first one in the order they are passed. It exists so that a page
// can mix literal rows and a computed block inside one nested initialiser, where no statements can
// stand. T is deduced from the first argument alone, and a bare brace list gives nothing to deduce
// from, so callers spell out std::vector<KControlTemplate> or std::vector<KTextBinding>. The first
// list is taken by value, so growing it changes nothing of the caller's and cannot disturb the
// lists being read.
template <typename T, typename... Lists>
std::vector<T> Join(std::vector<T> first, const Lists&... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    // With no further lists the fold does nothing and the first list comes back as it was; empty
    // lists likewise add nothing. Returning the parameter moves it, so the joined rows are not
    // copied again here.
    return first;
}

// Five pairs of label id and list id, in the order that LinkTexts expects. The laser page passes
// this array to both helpers. The compiler rejects an eleventh entry but accepts nine: the missing
// one would become 0, and the flow control list would be created with id 0.
const int kLaserSerial[10] = {IDC_LASER_BAUD_LABEL,     IDC_LASER_BAUD,     IDC_LASER_DATABITS_LABEL,
                              IDC_LASER_DATABITS,       IDC_LASER_PARITY_LABEL, IDC_LASER_PARITY,
                              IDC_LASER_STOPBITS_LABEL, IDC_LASER_STOPBITS, IDC_LASER_FLOW_LABEL,
                              IDC_LASER_FLOW};
// The order inside a pair matters as much as the order of the pairs. Were IDC_WIND_BAUD to stand
// before its label, the static text would take the list's id and still show the right caption,
// since LinkTexts reads the same place. The mistake would appear only when code looked for the
// list under IDC_WIND_BAUD and found a label.
const int kWindSerial[10] = {IDC_WIND_BAUD_LABEL,     IDC_WIND_BAUD,     IDC_WIND_DATABITS_LABEL,
                             IDC_WIND_DATABITS,       IDC_WIND_PARITY_LABEL, IDC_WIND_PARITY,
                             IDC_WIND_STOPBITS_LABEL, IDC_WIND_STOPBITS, IDC_WIND_FLOW_LABEL,
                             IDC_WIND_FLOW};

// The scoreboard page needs ids of its own although its block looks the same, because each device
// keeps separate settings and its controls are addressed by id. The last pair, places 8 and 9, is
// flow control, which lands at y 200 on this page.
const int kScoreboardSerial[10] = {IDC_SB_BAUD_LABEL,     IDC_SB_BAUD,     IDC_SB_DATABITS_LABEL,
                                   IDC_SB_DATABITS,       IDC_SB_PARITY_LABEL, IDC_SB_PARITY,
                                   IDC_SB_STOPBITS_LABEL, IDC_SB_STOPBITS, IDC_SB_FLOW_LABEL,
                                   IDC_SB_FLOW};

// This stands below the three arrays and the helpers because its initialiser uses them, and the
// globals of one file are initialised from top to bottom. Between files the order is not fixed, so
// the tables here must not rely on those of another file being registered already.
const bool registered = [] {
    using P = KTextPlace;
    // Layouts fill the first member and texts the sixth, with four empty lists holding the places
    // between. The sheet's tab control measures 431 by 290, and the pages inside stay within 425
    // by 275, which leaves room for the row of tabs; a larger page needs a larger sheet. The link
    // block sits at x 220 on the laser and wind pages, whose left columns end by 212, and at 215,
    // 100 on the scoreboard page, right of the script group ending at 207 and below the grid
    // ending at 91.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_PREFERENCES, u"Options", 435, 315, KDS_CAPTION,
             {
                 {C::Tab, IDC_PREFERENCES_TAB, nullptr, 2, 2, 431, 290, KS_TABSTOP},
                 {C::Button, kIdOk, u"OK", 318, 296, 55, 14, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {C::Button, kIdCancel, u"Cancel", 377, 296, 55, 14, KS_TABSTOP},
             }},
            {IDD_PREFS_DATABASE, u"Database", 425, 268, KDS_CHILD,
             {
                 {C::Group, IDC_DB_UPDATE_LABEL, u"Database Update", 7, 7, 411, 106},
                 {C::Radio, IDC_DB_UPDATE_NEVER, u"Never", 15, 20, 390, 10, KS_GROUP | KS_TABSTOP},
                 {C::Radio, IDC_DB_UPDATE_EACH, u"After each", 15, 34, 390, 10},
                 {C::Radio, IDC_DB_UPDATE_ROUND, u"After each round", 15, 48, 390, 10},
                 {C::Check, IDC_DB_UPDATE_ALL_FLIGHTS, u"Send", 27, 64, 380, 10, KS_TABSTOP | KS_GROUP},
                 {C::Check, IDC_DB_LOAD_RESULTS, u"Load", 27, 78, 380, 10, KS_TABSTOP},
                 {C::Check, IDC_DB_ALLOW_SEND_LOADED, u"Allow", 15, 95, 390, 10, KS_TABSTOP},
                 {C::Group, IDC_DB_CHARMODE_LABEL, u"Code Set", 7, 119, 200, 44},
                 {C::Radio, IDC_DB_CHARMODE_SINGLE, u"Single Byte", 15, 132, 180, 10, KS_GROUP | KS_TABSTOP},
                 {C::Radio, IDC_DB_CHARMODE_UNICODE, u"Unicode", 15, 146, 180, 10},
                 {C::Static, IDC_DB_LINK_LABEL, u"Serial:", 15, 174, 60, 8},
                 {C::DropList, IDC_DB_LINK, nullptr, 79, 172, 110, 60, KS_TABSTOP | KS_VSCROLL | KS_GROUP},
                 {C::Static, IDC_DB_PORT_LABEL, u"Port Number:", 15, 192, 60, 8},
                 {C::Edit, IDC_DB_PORT, u"", 79, 190, 60, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER},
                 {C::Static, IDC_DB_ADDRESS_LABEL, u"IP Address:", 15, 210, 60, 8},
                 {C::Edit, IDC_DB_ADDRESS, u"", 79, 208, 110, 13, KS_BORDER | KS_TABSTOP},
                 {C::Static, IDC_DB_SOURCE_LABEL, u"Data Source", 220, 122, 80, 8, KS_HIDDEN},
                 {C::Radio, IDC_DB_SOURCE_FILES, u"Files", 220, 134, 80, 10, KS_HIDDEN | KS_GROUP},
                 {C::Radio, IDC_DB_SOURCE_SERIAL, u"Serial Port", 220, 146, 80, 10, KS_HIDDEN},
                 {C::Static, IDC_DB_INPUT_LABEL, u"Input Directory", 220, 174, 80, 8, KS_HIDDEN},
                 {C::Edit, IDC_DB_INPUT, u"", 220, 186, 150, 13, KS_HIDDEN | KS_BORDER},
                 {C::Button, IDC_DB_INPUT_BROWSE, u"Browse", 374, 186, 44, 13, KS_HIDDEN},
             }},
            {IDD_PREFS_LASER, u"Ranjor", 425, 235, KDS_CHILD,
             Join(
                 std::vector<KControlTemplate>{
                     {C::Check, IDC_LASER_DISABLE, u"Disable Plug-in", 7, 7, 200, 10, KS_TABSTOP},
                     {C::Static, IDC_LASER_TYPE_LABEL, u"Laser:", 7, 26, 60, 8},
                     {C::DropList, IDC_LASER_TYPE, nullptr, 71, 24, 130, 100, KS_TABSTOP | KS_VSCROLL},
                     {C::Static, IDC_LASER_MEASURE_LABEL, u"Measure:", 7, 46, 60, 8},
                     {C::DropList, IDC_LASER_MEASURE, nullptr, 71, 44, 130, 100, KS_TABSTOP | KS_VSCROLL},
                     {C::Check, IDC_LASER_PROMPT_JUMP, u"Prompt", 7, 68, 205, 10, KS_TABSTOP},
                     {C::Static, IDC_LASER_TIMER_LABEL, u"Data Transfer Timer (ms):", 7, 92, 130, 8},
                     {C::Edit, IDC_LASER_TIMER, u"", 141, 90, 50, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER},
                     {C::Group, IDC_LASER_CALIBRATION_LABEL, u"Calibration", 7, 112, 194, 44},
                     {C::Radio, IDC_LASER_CALIBRATION_GLOBAL, u"Global", 15, 125, 170, 10,
                      KS_GROUP | KS_TABSTOP},
                     {C::Radio, IDC_LASER_CALIBRATION_FLIGHT, u"By Flight", 15, 139, 170, 10},
                 },
                 LinkControls(IDC_LASER_LINK_LABEL, IDC_LASER_LINK, kLaserSerial, IDC_LASER_PORT_LABEL,
                              IDC_LASER_PORT, IDC_LASER_ADDRESS_LABEL, IDC_LASER_ADDRESS, 220, 24))},
            {IDD_PREFS_GENERAL, u"General", 413, 267, KDS_CHILD,
             {
                 {C::Button, IDC_GEN_LANGUAGE_BUTTON, u"Language:", 7, 7, 70, 14, KS_TABSTOP},
                 {C::DropList, IDC_GEN_LANGUAGE, nullptr, 81, 7, 150, 100, KS_TABSTOP | KS_VSCROLL},
                 {C::Static, IDC_GEN_RESTART, u"*", 81, 24, 320, 10},
                 {C::Static, IDC_GEN_RULEBOOK_LABEL, u"Rulebook:", 7, 44, 70, 8},
                 {C::DropList, IDC_GEN_RULEBOOK, nullptr, 81, 42, 150, 80, KS_TABSTOP | KS_VSCROLL},
                 {C::Check, IDC_GEN_SEND_RETIRED, u"Send", 7, 64, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_REORDER_AFTER5, u"Reorder", 7, 80, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_WIND_WITH_MARK, u"Wind", 7, 96, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_NAMES_LAST_FIRST, u"Names", 7, 112, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_FULL_AFFIL, u"Affiliation", 7, 128, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_TIMER_AUTOSTART, u"Timer", 7, 144, 390, 10, KS_TABSTOP},
                 {C::Check, IDC_GEN_ENABLE_PHOTOS, u"Photos", 7, 166, 390, 10, KS_TABSTOP},
                 {C::Static, IDC_GEN_PHOTO_LABEL, u"Directory:", 19, 184, 100, 8},
                 {C::Edit, IDC_GEN_PHOTO_FOLDER, u"", 19, 195, 330, 13, KS_BORDER | KS_TABSTOP},
                 {C::Button, IDC_GEN_PHOTO_BROWSE, u"Browse", 353, 195, 50, 13, KS_TABSTOP},
             }},
            {IDD_PREFS_SCOREBOARD, u"Scoreboard", 400, 275, KDS_CHILD,
             Join(
                 std::vector<KControlTemplate>{
                     {C::Grid, IDC_SB_GRID, nullptr, 7, 7, 300, 84, KS_BORDER | KS_TABSTOP},
                     {C::Button, IDC_SB_NEW, u"New", 314, 7, 79, 14, KS_TABSTOP},
                     {C::Button, IDC_SB_DELETE, u"Delete", 314, 25, 79, 14, KS_TABSTOP},
                     {C::Static, IDC_SB_NAME_LABEL, u"Name:", 7, 102, 60, 8},
                     {C::Edit, IDC_SB_NAME, u"", 71, 100, 130, 13, KS_BORDER | KS_TABSTOP},
                     {C::Group, IDC_SB_SCRIPTS_LABEL, u"Result Scripts", 7, 118, 200, 78},
                     {C::Static, IDC_SB_METRIC_LABEL, u"Metric:", 13, 134, 80, 8},
                     {C::DropList, IDC_SB_METRIC, nullptr, 95, 132, 106, 100,
                      KS_TABSTOP | KS_VSCROLL | KS_SORT},
                     {C::Static, IDC_SB_ENGLISH_LABEL, u"English:", 13, 154, 80, 8},
                     {C::DropList, IDC_SB_ENGLISH, nullptr, 95, 152, 106, 100,
                      KS_TABSTOP | KS_VSCROLL | KS_SORT},
                     {C::Static, IDC_SB_STANDINGS_LABEL, u"Standings Script:", 13, 174, 80, 8},
                     {C::DropList, IDC_SB_STANDINGS, nullptr, 95, 172, 106, 100,
                      KS_TABSTOP | KS_VSCROLL | KS_SORT},
                     {C::Group, IDC_SB_CHARMODE_LABEL, u"Code Set", 7, 202, 200, 44},
                     {C::Radio, IDC_SB_CHARMODE_SINGLE, u"Single Byte", 15, 215, 180, 10, KS_GROUP | KS_TABSTOP},
                     {C::Radio, IDC_SB_CHARMODE_UNICODE, u"Unicode", 15, 229, 180, 10},
                     {C::Button, IDC_SB_SETTINGS, u"Settings...", 7, 256, 70, 14, KS_TABSTOP | KS_GROUP},
                     {C::Button, IDC_SB_MESSAGE, u"Message...", 81, 256, 70, 14, KS_TABSTOP},
                     {C::Button, IDC_SB_ADVANCED, u"Advanced...", 155, 256, 70, 14, KS_TABSTOP},
                 },
                 LinkControls(IDC_SB_LINK_LABEL, IDC_SB_LINK, kScoreboardSerial, IDC_SB_PORT_LABEL, IDC_SB_PORT,
                              IDC_SB_ADDRESS_LABEL, IDC_SB_ADDRESS, 215, 100))},
            {IDD_PREFS_WIND, u"Wind", 425, 235, KDS_CHILD,
             Join(
                 std::vector<KControlTemplate>{
                     {C::Check, IDC_WIND_DISABLE, u"Disable Plug-in", 7, 7, 200, 10, KS_TABSTOP},
                     {C::Static, IDC_WIND_MODULE_LABEL, u"Module:", 7, 26, 60, 8},
                     {C::DropList, IDC_WIND_MODULE, nullptr, 71, 24, 130, 100, KS_TABSTOP | KS_VSCROLL},
                     {C::Group, IDC_WIND_MODE_LABEL, u"Mode", 7, 46, 194, 66},
                     {C::Check, IDC_WIND_MANUAL, u"Manual", 15, 60, 170, 10, KS_TABSTOP},
                     {C::Check, IDC_WIND_CUSTOM, u"Custom", 15, 75, 170, 10, KS_TABSTOP},
                     {C::Static, IDC_WIND_INTERVAL_LABEL, u"Interval:", 27, 94, 50, 8},
                     {C::Edit, IDC_WIND_INTERVAL, u"", 79, 92, 40, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER},
                     {C::Static, IDC_WIND_SECONDS, u"Seconds", 123, 94, 60, 8},
                 },
                 LinkControls(IDC_WIND_LINK_LABEL, IDC_WIND_LINK, kWindSerial, IDC_WIND_PORT_LABEL,
                              IDC_WIND_PORT, IDC_WIND_ADDRESS_LABEL, IDC_WIND_ADDRESS, 220, 24))},
            {IDD_CHOOSE_FONT, u"Font", 250, 150, KDS_CHILD,
             {
                 {C::Static, IDC_FONT_FACE_LABEL, u"Font:", 7, 7, 140, 8},
                 {C::ComboEdit, IDC_FONT_FACE, nullptr, 7, 18, 140, 100, KS_TABSTOP | KS_VSCROLL | KS_SORT},
                 {C::Static, IDC_FONT_SIZE_LABEL, u"Size:", 155, 7, 60, 8},
                 {C::ComboEdit, IDC_FONT_SIZE, nullptr, 155, 18, 60, 100, KS_TABSTOP | KS_VSCROLL},
                 {C::Static, IDC_FONT_STYLE_LABEL, u"Style", 7, 40, 100, 8},
                 {C::Check, IDC_FONT_BOLD, u"Bold", 7, 52, 60, 10},
                 {C::Check, IDC_FONT_ITALIC, u"Italic", 70, 52, 60, 10},
                 {C::Check, IDC_FONT_UNDERLINE, u"Underline", 133, 52, 60, 10},
                 {C::Check, IDC_FONT_CLEARTYPE, u"Clear Type", 7, 66, 80, 10},
                 {C::Static, IDC_FONT_PREVIEW_LABEL, u"Preview", 7, 84, 100, 8},
                 {C::Static, IDC_FONT_PREVIEW, u"AaBbCcXxYyZz", 7, 96, 236, 46, KS_CENTER | KS_SUNKEN},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_PREFERENCES, 0, 0,
             {
                 {P::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {P::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_PREFS_DATABASE, 0, 0,
             {
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Database\\Title"},
                 {P::Label, IDC_DB_UPDATE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Database\\Update"},
                 {P::Control, IDC_DB_UPDATE_NEVER, u"\\Strings\\Dialogs\\Preferences\\Database\\UpdateNever"},
                 {P::Control, IDC_DB_UPDATE_EACH, u"\\Strings\\Dialogs\\Preferences\\Database\\UpdateEach"},
                 {P::Control, IDC_DB_UPDATE_ROUND, u"\\Strings\\Dialogs\\Preferences\\Database\\UpdateRound"},
                 {P::Control, IDC_DB_UPDATE_ALL_FLIGHTS,
                  u"\\Strings\\Dialogs\\Preferences\\Database\\UpdateAllFlights"},
                 {P::Control, IDC_DB_LOAD_RESULTS, u"\\Strings\\Dialogs\\Preferences\\Database\\LoadResults"},
                 {P::Control, IDC_DB_ALLOW_SEND_LOADED,
                  u"\\Strings\\Dialogs\\Preferences\\Database\\AllowSendLoadedResults"},
                 {P::Label, IDC_DB_CHARMODE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Database\\CharMode"},
                 {P::Control, IDC_DB_CHARMODE_SINGLE, u"\\Strings\\CharMode\\SingleByte"},
                 {P::Control, IDC_DB_CHARMODE_UNICODE, u"\\Strings\\CharMode\\Unicode"},
                 {P::Label, IDC_DB_LINK_LABEL, u"\\Strings\\Dialogs\\Preferences\\Communication\\Serial"},
                 {P::Label, IDC_DB_PORT_LABEL, u"\\Strings\\Dialogs\\Preferences\\Communication\\Port"},
                 {P::Label, IDC_DB_ADDRESS_LABEL, u"\\Strings\\Dialogs\\Preferences\\Communication\\IPAddress"},
             }},
            {IDD_PREFS_LASER, 0, 0,
             Join(std::vector<KTextBinding>{
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Title"},
                 {P::Control, IDC_LASER_DISABLE, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Disable"},
                 {P::Label, IDC_LASER_TYPE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Laser"},
                 {P::Label, IDC_LASER_MEASURE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Measure"},
                 {P::Control, IDC_LASER_PROMPT_JUMP, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\PromptJump"},
                 {P::Label, IDC_LASER_TIMER_LABEL, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\TransferTime"},
                 {P::Label, IDC_LASER_CALIBRATION_LABEL, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Calibration"},
                 {P::Control, IDC_LASER_CALIBRATION_GLOBAL, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\Global"},
                 {P::Control, IDC_LASER_CALIBRATION_FLIGHT, u"\\Strings\\Dialogs\\Preferences\\Ranjor\\ByFlight"},
             },
                 LinkTexts(IDC_LASER_LINK_LABEL, kLaserSerial, IDC_LASER_PORT_LABEL, IDC_LASER_ADDRESS_LABEL))},
            {IDD_PREFS_GENERAL, 0, 0,
             {
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\General\\Title"},
                 {P::Label, IDC_GEN_LANGUAGE_BUTTON, u"\\Strings\\Dialogs\\Preferences\\General\\Language"},
                 {P::Control, IDC_GEN_RESTART, u"\\Strings\\Dialogs\\Preferences\\General\\Restart"},
                 {P::Label, IDC_GEN_RULEBOOK_LABEL, u"\\Strings\\Dialogs\\Preferences\\General\\Rulebook"},
                 {P::Control, IDC_GEN_SEND_RETIRED, u"\\Strings\\Dialogs\\Preferences\\General\\SendRetiredInfo"},
                 {P::Control, IDC_GEN_REORDER_AFTER5, u"\\Strings\\Dialogs\\Preferences\\General\\ReorderAfter5"},
                 {P::Control, IDC_GEN_WIND_WITH_MARK,
                  u"\\Strings\\Dialogs\\Preferences\\General\\EnterWindWithMark"},
                 {P::Control, IDC_GEN_NAMES_LAST_FIRST, u"\\Strings\\Dialogs\\Preferences\\General\\ShowNames"},
                 {P::Control, IDC_GEN_FULL_AFFIL, u"\\Strings\\Dialogs\\Preferences\\General\\ShowFullAffil"},
                 {P::Control, IDC_GEN_ENABLE_PHOTOS, u"\\Strings\\Dialogs\\Preferences\\General\\EnablePimbrel"},
                 {P::Control, IDC_GEN_PHOTO_LABEL, u"\\Strings\\Dialogs\\Preferences\\General\\PimbrelDir"},
                 {P::Control, IDC_GEN_PHOTO_BROWSE, u"\\Strings\\General\\Browse"},
                 {P::Control, IDC_GEN_TIMER_AUTOSTART,
                  u"\\Strings\\Dialogs\\Preferences\\General\\AthleteTimerAutoStart"},
             }},
            {IDD_PREFS_SCOREBOARD, 0, 0,
             Join(std::vector<KTextBinding>{
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Title"},
                 {P::Control, IDC_SB_NEW, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\New"},
                 {P::Control, IDC_SB_DELETE, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Delete"},
                 {P::Label, IDC_SB_NAME_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Name"},
                 {P::Control, IDC_SB_SCRIPTS_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\ResultScripts"},
                 {P::Label, IDC_SB_METRIC_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Metric"},
                 {P::Label, IDC_SB_ENGLISH_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\English"},
                 {P::Label, IDC_SB_STANDINGS_LABEL,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\StandingsScript"},
                 {P::Control, IDC_SB_CHARMODE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\CharMode"},
                 {P::Control, IDC_SB_CHARMODE_SINGLE, u"\\Strings\\CharMode\\SingleByte"},
                 {P::Control, IDC_SB_CHARMODE_UNICODE, u"\\Strings\\CharMode\\Unicode"},
                 {P::Control, IDC_SB_SETTINGS, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Settings"},
                 {P::Control, IDC_SB_MESSAGE, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Message"},
                 {P::Control, IDC_SB_ADVANCED, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Advanced"},
             },
                 LinkTexts(IDC_SB_LINK_LABEL, kScoreboardSerial, IDC_SB_PORT_LABEL, IDC_SB_ADDRESS_LABEL))},
            {IDD_PREFS_WIND, 0, 0,
             Join(std::vector<KTextBinding>{
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Wind\\Title"},
                 {P::Control, IDC_WIND_DISABLE, u"\\Strings\\Dialogs\\Preferences\\Wind\\Disable"},
                 {P::Label, IDC_WIND_MODULE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Wind\\Module"},
                 {P::Label, IDC_WIND_MODE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Wind\\Mode"},
                 {P::Control, IDC_WIND_MANUAL, u"\\Strings\\Dialogs\\Preferences\\Wind\\Manual"},
                 {P::Control, IDC_WIND_CUSTOM, u"\\Strings\\Dialogs\\Preferences\\Wind\\Custom"},
                 {P::Label, IDC_WIND_INTERVAL_LABEL, u"\\Strings\\Dialogs\\Preferences\\Wind\\Interval"},
                 {P::Control, IDC_WIND_SECONDS, u"\\Strings\\Dialogs\\Preferences\\Wind\\Seconds"},
             },
                 LinkTexts(IDC_WIND_LINK_LABEL, kWindSerial, IDC_WIND_PORT_LABEL, IDC_WIND_ADDRESS_LABEL))},
            {IDD_CHOOSE_FONT, 0, 0,
             {
                 {P::Label, IDC_FONT_FACE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Font\\Font"},
                 {P::Label, IDC_FONT_SIZE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Font\\Size"},
                 {P::Control, IDC_FONT_BOLD, u"\\Strings\\Dialogs\\Preferences\\Font\\Bold"},
                 {P::Control, IDC_FONT_ITALIC, u"\\Strings\\Dialogs\\Preferences\\Font\\Italic"},
                 {P::Control, IDC_FONT_UNDERLINE, u"\\Strings\\Dialogs\\Preferences\\Font\\Underline"},
                 {P::Control, IDC_FONT_CLEARTYPE, u"\\Strings\\Dialogs\\Preferences\\Font\\ClearType"},
                 {P::Control, IDC_FONT_PREVIEW_LABEL, u"\\Strings\\Dialogs\\Preferences\\Font\\Preview"},
             }},
        },
    });
    // Reached once the tables are handed over. An exception on the way, such as a failed
    // allocation while the lists are built, would end the program, because no handler can enclose
    // the initialiser of a global.
    return true;
}();

}  // namespace
