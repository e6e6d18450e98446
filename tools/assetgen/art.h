// The picture makers named by the manifest's drawer field.
#pragma once
#include <cairo.h>

#include <functional>
#include <map>
#include <string>

#include "manifest.h"
#include "paint.h"
#include "po.h"

namespace assetgen {

struct Canvas {
    cairo_t* cr;
    double w, h;
    const Entry& e;
    // The language the words are drawn in; null for English.
    const Catalogue* lang = nullptr;
    // Set by t(): the picture holds words, and some of them were translated.
    mutable bool worded = false, translated = false;
    int n() const { return static_cast<int>(e.num("n", 1)); }
    std::string p(const std::string& k, const std::string& d = "") const { return e.param(k, d); }
    RGB color(const std::string& k, RGB d) const;
    // Words a child reads, in the picture's language (English where it has none).
    std::string t(const std::string& english) const;
};

using Drawer = std::function<void(Canvas&)>;
using DrawerTable = std::map<std::string, Drawer>;

// Each of these adds its names to the table it is given. The game drawers are set by plain
// assignment, so a name already in the table is replaced without notice.
void addUiDrawers(DrawerTable& t);
void addWorldDrawers(DrawerTable& t);
void addGameDrawers(DrawerTable& t);
void addStoryDrawers(DrawerTable& t);
const DrawerTable& drawers();

// Shared figures, used by several pictures (story panels reuse the game's cast).
enum class Eyes { None, Open, Closed };
void drawKid(cairo_t* cr, int who, double cx, double cy, double s, Eyes eyes = Eyes::Open, double waveDeg = -1,
             bool body = true);
void drawVehicle(cairo_t* cr, int who, double cx, double cy, double s);
void drawRocket(cairo_t* cr, double cx, double cy, double len, RGB body, int flameFrame, bool window = true);
void drawHouse(cairo_t* cr, double cx, double cy, double w, double h);
void drawChest(cairo_t* cr, double cx, double cy, double w, double h, bool open);
void drawFish(cairo_t* cr, double cx, double cy, double w, double h, RGB c);
void drawIcon(cairo_t* cr, const std::string& icon, double cx, double cy, double s);
void drawRoundButton(cairo_t* cr, double cx, double cy, double r, RGB c, const std::string& icon);
void drawPill(cairo_t* cr, double x, double y, double w, double h, RGB c, const std::string& caption, double size);
void drawTree(cairo_t* cr, double cx, double baseY, double h, RGB leaves);
// At s = 1 the body is 88 wide at its base. An odd face smiles and an even one frowns.
void drawJelly(cairo_t* cr, double cx, double cy, double s, RGB c, int face);
void drawPig(cairo_t* cr, double cx, double cy, double w, double h, RGB body);
// The centre and radius are those of the round part; the string hangs below it and adds to the
// height.
void drawBalloon(cairo_t* cr, double cx, double cy, double r, RGB c, double stringLen);

}  // namespace assetgen
