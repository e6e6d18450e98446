// assetgen: makes every picture, sound, font and particle file of the game from the
// manifest, or draws a contact sheet of all pictures for reviewing the art.
#include <cairo.h>
#include <cairo-svg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "art.h"
#include "bmfont.h"
#include "manifest.h"
#include "paint.h"
#include "particles.h"
#include "po.h"
#include "sound.h"
#include "speech.h"

#ifndef ASSETGEN_DEFAULT_MANIFEST
#define ASSETGEN_DEFAULT_MANIFEST "assets/manifest.txt"
#endif
#ifndef ASSETGEN_DEFAULT_PO
#define ASSETGEN_DEFAULT_PO "po"
#endif
#ifndef ASSETGEN_DEFAULT_OUT
#define ASSETGEN_DEFAULT_OUT "build/assets"
#endif

namespace fs = std::filesystem;
using namespace assetgen;

namespace assetgen {


// The table is built once, on the first call, and only read after that. The pool's threads come
// here at the same time through drawPicture; C++ makes the others wait while one fills a
// function's static, so no lock is needed.
const DrawerTable& drawers() {
    static const DrawerTable t = [] {
        DrawerTable d;
        addUiDrawers(d);
        addWorldDrawers(d);
        addGameDrawers(d);
        addStoryDrawers(d);
        return d;
    }();
    return t;
}

}  // namespace assetgen

namespace {

// What drawing a picture found out about its words.
struct Words {
    bool any = false;         // it holds words a child reads
    bool translated = false;  // some of them are in the language asked for
};

// Draws the entry's picture on `s`, a surface of the entry's size, in the
// language asked for (English without one).
bool drawPicture(const Entry& e, cairo_surface_t* s, std::string& error, const Catalogue* lang = nullptr,
                 Words* words = nullptr) {
    auto it = drawers().find(e.drawer);
    if (it == drawers().end()) {
        error = e.name + ": unknown drawer '" + e.drawer + "'";
        return false;
    }
    cairo_t* cr = cairo_create(s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Canvas c{cr, double(e.width), double(e.height), e, lang};
    TextCheck check;
    // `check` lives in this stack frame, so it is attached only while the drawer runs and has to
    // be detached before the function returns. What it gathered is judged below.
    checkText(&check);
    it->second(c);
    checkText(nullptr);
    // A cairo context keeps its first error and ignores later drawing, so one look at the end
    // covers the whole picture. It has to be read before the context is destroyed.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    const std::string where = e.name + (lang ? " (" + lang->code + ")" : std::string());
    if (st != CAIRO_STATUS_SUCCESS) error = where + ": " + cairo_status_to_string(st);
    else if (!check.missing.empty()) error = where + ": the face has no glyph for a letter of \"" + check.missing + "\"";
    else if (check.leastScale < kLeastTextScale)
        error = where + ": \"" + check.tightest + "\" is too long for its room (it would have to shrink to " +
                std::to_string(static_cast<int>(check.leastScale * 100)) + "% of its size; " +
                std::to_string(static_cast<int>(kLeastTextScale * 100)) + "% is the least): shorten it or grow its box";
    // `error` doubles as the verdict, so the caller has to pass it in empty: an old message would
    // turn a good drawing into a failure. `words` is filled in only past this point, so after a
    // failure it still holds what the caller put there.
    if (!error.empty()) return false;
    if (words) *words = {c.worded, c.translated};
    return true;
}

cairo_surface_t* renderPicture(const Entry& e, std::string& error, const Catalogue* lang = nullptr,
                               Words* words = nullptr) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
    if (drawPicture(e, s, error, lang, words)) return s;
    cairo_surface_destroy(s);
    return nullptr;
}

// cairo names the groups of an SVG after a count of every surface the process
// has made, which depends on what the other threads drew first: the names are
// given again in the order they appear, so the file is the same on every build.
bool renumberSurfaces(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    static const std::regex surface("surface([0-9]+)");
    // Maps each number cairo gave to its new one. Where the text has 12, 7, 12, the result is 1,
    // 2, 1: a repeated number gets the same new one, so references inside the file still point at
    // their groups.
    std::map<std::string, std::string> names;
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), surface), end; it != end; ++it) {
        out.append(from, text.cbegin() + it->position());
        auto [name, added] = names.try_emplace((*it)[1].str(), std::to_string(names.size() + 1));
        out += "surface" + name->second;
        from = text.cbegin() + it->position() + it->length();
    }
    out.append(from, text.cend());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << out;
    // Writes are buffered; the flush forces them out, so that a failed open or write shows in the
    // result.
    return static_cast<bool>(f.flush());
}

// A picture drawn as SVG (the desktop's scalable icon), at its size in points.
bool writeVector(const Entry& e, const std::string& path, std::string& error) {
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), e.width, e.height);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    bool ok = drawPicture(e, s, error);
    // Finishing the surface writes the rest of the SVG, so a write error may show only after it.
    // renumberSurfaces needs the complete file too, which is why it comes last.
    cairo_surface_finish(s);
    if (ok && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        ok = false;
    }
    cairo_surface_destroy(s);
    if (ok && !renumberSurfaces(path)) {
        error = "cannot write " + path;
        ok = false;
    }
    return ok;
}

bool writePng(cairo_surface_t* s, const std::string& path, std::string& error) {
    cairo_surface_flush(s);
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool makeEntry(const Entry& e, const std::string& out, const std::string& tmp, std::string& error,
               Words* words = nullptr) {
    if (e.kind == "picture") {
        cairo_surface_t* s = renderPicture(e, error, nullptr, words);
        if (!s) return false;
        bool ok = writePng(s, out + "/" + e.name, error);
        cairo_surface_destroy(s);
        return ok;
    }
    if (e.kind == "bmfont") {
        // One entry gives two files: the .fnt goes under the entry's own name and the page picture
        // under its "page" parameter.
        cairo_surface_t* s = renderBitmapFont(e, out + "/" + e.name, error);
        if (!s) return false;
        bool ok = writePng(s, out + "/" + e.param("page"), error);
        cairo_surface_destroy(s);
        return ok;
    }
    if (e.kind == "vector") return writeVector(e, out + "/" + e.name, error);
    if (e.kind == "sound" && e.drawer == "clip")
        return makeClip(e, e.param("text"), e.param("voice", "en-us+f3"), out, tmp, error);
    if (e.kind == "sound") return makeSound(e, out, tmp, error);
    if (e.kind == "particle") return makeParticle(e, out, error);
    if (e.kind == "font") {
        std::error_code ec;
        fs::create_directories(fs::path(out + "/" + e.name).parent_path(), ec);
        fs::copy_file(e.param("src"), out + "/" + e.name, fs::copy_options::overwrite_existing, ec);
        if (ec) error = e.name + ": cannot copy " + e.param("src") + ": " + ec.message();
        return !ec;
    }
    return true;  // "written": a file the game itself writes; nothing to make
}

// --- the other languages: only what holds words, in lang/<code>/ ---

// The espeak-ng voice of each language, friendly like the English one.
std::string voiceOf(const std::string& code) { return (code == "fr" ? std::string("fr-fr") : code) + "+f3"; }

// Digits only, and at least one: "12" passes, while "", "-5" and "3.5" do not.
bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// What an entry says in a language: its text's translation, else its number
// (espeak reads digits in each language), else nothing (the English file serves).
std::string spokenIn(const Entry& e, const Catalogue& lang) {
    // With no translation, "7" is returned as it is, while "Hello" without a "digits" parameter
    // gives an empty string, which makeInLanguage takes to mean that no file is wanted.
    const std::string text = e.param("text");
    if (const std::string* t = lang.find(text)) return *t;
    if (!e.param("digits").empty()) return e.param("digits");
    return isNumber(text) ? text : std::string();
}

// Sounds with other drawers, such as "tune", are not made again for each language; generate picks
// its language jobs by this test.
bool speaks(const Entry& e) { return e.kind == "sound" && (e.drawer == "speech" || e.drawer == "clip"); }

// Where a language's file of an entry goes.
std::string languageFile(const Entry& e, const std::string& out, const Catalogue& lang) {
    return out + "/lang/" + lang.code + "/" + e.name;
}

// An entry in one language, when it has something to say in it; otherwise a
// file left by an earlier build (its text has lost its translation since) is
// removed, so the English one serves.
bool makeInLanguage(const Entry& e, const Catalogue& lang, const std::string& out, const std::string& tmp,
                    std::string& error) {
    const std::string file = languageFile(e, out, lang);
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (e.kind == "picture") {
        Words words;
        // Whether a translated word is used is known only once the picture has been drawn, so it
        // is rendered first and then either written or thrown away.
        cairo_surface_t* s = renderPicture(e, error, &lang, &words);
        if (!s) return false;
        bool ok = true;
        if (words.translated) ok = writePng(s, file, error);
        else fs::remove(file, ec);
        cairo_surface_destroy(s);
        return ok;
    }
    const std::string said = spokenIn(e, lang);
    if (said.empty()) {
        fs::remove(file, ec);
        return true;
    }
    return makeClip(e, said, voiceOf(lang.code), out + "/lang/" + lang.code, tmp, error);
}

// Slow jobs first, so the pool finishes together.
int weight(const Entry& e) {
    if (e.drawer == "tune") return 0;
    if (e.kind == "sound") return 1;
    // From 716800 pixels on, a picture counts as large: 1024 x 768 is 786432 and gets 2, while 512
    // x 512 is 262144 and gets 3. The manifest allows at most 8192 a side, so the product fits an
    // int.
    if (e.width * e.height >= 1024 * 700) return 2;
    return 3;
}

// Runs `make` for each job on `jobs` threads; returns the failures.
template <class Job, class Make>
int runPool(const std::vector<Job>& todo, unsigned jobs, const std::string& tmpRoot, Make make) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&](unsigned id) {
        // Each thread has its own scratch path, so jobs running at the same time do not share one.
        // The jobs of one thread use it one after another.
        std::string tmp = tmpRoot + "/" + std::to_string(id);
        // fetch_add hands each index to exactly one thread, and a thread stops when it draws an
        // index past the end. Threads with quick jobs thus take more of them, and no job is done
        // twice.
        for (std::size_t i; (i = next.fetch_add(1)) < todo.size();) {
            std::string err;
            if (!make(todo[i], tmp, err)) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s\n", err.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < jobs; ++t) pool.emplace_back(worker, t);
    // Waiting for the threads keeps the locals they refer to alive, and lets the caller read what
    // the jobs stored, as generate does with `worded`.
    for (auto& t : pool) t.join();
    return failures.load();
}

// English first, every entry; then, for each catalogue, the entries that
// hold words: the pictures whose English drawing asked for a word, and the
// spoken sounds. A file copied from another ("same_as") comes last.
int generate(const Manifest& m, const std::vector<Catalogue>& langs, const std::string& out, unsigned jobs,
             const std::vector<std::string>& only) {
    fs::create_directories(out);
    std::string tmpRoot = out + "/.assetgen-tmp";
    std::vector<const Entry*> todo;
    for (const auto& e : m.entries)
        if (only.empty() || std::find(only.begin(), only.end(), e.name) != only.end()) todo.push_back(&e);
    // The stable sort keeps the manifest's order among entries of equal weight.
    std::stable_sort(todo.begin(), todo.end(), [](const Entry* a, const Entry* b) { return weight(*a) < weight(*b); });
    // One char per entry, not vector<bool>: threads write neighbouring elements at the same time,
    // and vector<bool> packs several into one word, so such writes would race.
    std::vector<char> worded(todo.size(), 0);
    std::vector<std::size_t> order(todo.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    int failures = runPool(order, jobs, tmpRoot, [&](std::size_t i, const std::string& tmp, std::string& err) {
        Words words;
        const bool ok = makeEntry(*todo[i], out, tmp, err, &words);
        // A picture that failed leaves `words` untouched, so it is not tried in the other
        // languages. A spoken sound is tried there whether or not its English version succeeded.
        worded[i] = words.any || speaks(*todo[i]);
        return ok;
    });

    struct LanguageJob {
        const Entry* e;
        const Catalogue* lang;
    };
    std::vector<LanguageJob> later, copies;
    // `worded` is complete here because the first pool has ended. An entry with "same_as" is not
    // rendered again for a language, only copied.
    for (const Catalogue& lang : langs)
        for (std::size_t i = 0; i < todo.size(); ++i) {
            if (!worded[i]) continue;
            (todo[i]->param("same_as").empty() ? later : copies).push_back({todo[i], &lang});
        }
    failures += runPool(later, jobs, tmpRoot, [&](const LanguageJob& j, const std::string& tmp, std::string& err) {
        return makeInLanguage(*j.e, *j.lang, out, tmp, err);
    });
    // The copies wait until the pool has ended, since they read files it makes, and run one by one
    // on this thread. Where the source has no file in this language, an old copy is removed too,
    // so both fall back to English.
    for (const LanguageJob& j : copies) {
        const std::string from = languageFile(*m.find(j.e->param("same_as")), out, *j.lang), to = languageFile(*j.e, out, *j.lang);
        std::error_code ec;
        if (fs::exists(from, ec)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        else fs::remove(to, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: %s: cannot copy %s: %s\n", to.c_str(), from.c_str(), ec.message().c_str());
            ++failures;
        }
    }
    for (const Catalogue& lang : langs) {
        const std::string path = out + "/lang/" + lang.code + "/texts.txt";
        fs::create_directories(out + "/lang/" + lang.code);
        FILE* f = std::fopen(path.c_str(), "wb");
        const std::string body = textsFile(lang);
        if (!f || std::fwrite(body.data(), 1, body.size(), f) != body.size()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ++failures;
        }
        if (f) std::fclose(f);
    }
    // The scratch folders go last, when no pool uses them any more. A failure to delete them does
    // not count as a failed job.
    std::error_code ec;
    fs::remove_all(tmpRoot, ec);
    return failures;
}

// Every picture in a grid with its name and size, on a checkerboard so
// transparency shows.
// `page` > 0 keeps only that page of 48 pictures, for a closer look.
int contactSheet(const Manifest& m, const std::string& path, int page) {
    std::vector<const Entry*> pics;
    for (const auto& e : m.entries)
        if (e.kind == "picture" || e.kind == "bmfont") pics.push_back(&e);
    // With 100 pictures, counted from 0, page 2 keeps 48 to 95 and page 3 keeps 96 to 99. For page
    // 4 both bounds are clamped to 100, which leaves an empty page instead of reading outside the
    // list.
    if (page > 0) {
        std::size_t from = std::min(pics.size(), std::size_t(page - 1) * 48);
        std::size_t to = std::min(pics.size(), from + 48);
        pics = std::vector<const Entry*>(pics.begin() + from, pics.begin() + to);
    }
    const int cols = 8, cw = 230, ch = 210, thumbW = 210, thumbH = 160;
    int rows = static_cast<int>((pics.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cw, rows * ch + 10);
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, pal::white);
    cairo_paint(cr);
    int failures = 0;
    for (std::size_t i = 0; i < pics.size(); ++i) {
        const Entry& e = *pics[i];
        double x = (i % cols) * cw + 10, y = (i / cols) * ch + 8;
        for (int cy = 0; cy < thumbH; cy += 10)
            for (int cx = 0; cx < thumbW; cx += 10) {
                cairo_rectangle(cr, x + cx, y + cy, 10, 10);
                setColor(cr, ((cx + cy) / 10) % 2 ? hex(0xdddddd) : hex(0xf4f4f4));
                cairo_fill(cr);
            }
        std::string err;
        cairo_surface_t* s = e.kind == "bmfont" ? renderBitmapFont(e, "", err) : renderPicture(e, err);
        if (!s) {
            std::fprintf(stderr, "assetgen: %s\n", err.c_str());
            ++failures;
            // The cell keeps its bare checkerboard. Positions come from the index, so the pictures
            // after it do not move.
            continue;
        }
        // Fits the picture into 210 x 160 without enlarging it. A 420 x 160 picture gets 0.5 and
        // is drawn 210 x 80, then moved down 40 to sit in the middle.
        double sc = std::min(1.0, std::min(thumbW / double(e.width), thumbH / double(e.height)));
        cairo_save(cr);
        cairo_translate(cr, x + (thumbW - e.width * sc) / 2, y + (thumbH - e.height * sc) / 2);
        cairo_scale(cr, sc, sc);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        std::string label = e.kind == "bmfont" ? e.param("page") : e.name;
        text(cr, label, x + thumbW / 2.0, y + thumbH + 16, 14, pal::outline, pal::white, 0, thumbW, Face::Sans);
        text(cr, std::to_string(e.width) + " x " + std::to_string(e.height), x + thumbW / 2.0, y + thumbH + 34, 12,
             hex(0x777777), pal::white, 0, thumbW, Face::Sans);
    }
    cairo_destroy(cr);
    std::string err;
    if (!writePng(sheet, path, err)) {
        std::fprintf(stderr, "assetgen: %s\n", err.c_str());
        ++failures;
    }
    cairo_surface_destroy(sheet);
    return failures;
}

// The screenshots of a play-through, one to a cell with its caption: `list`
// holds one "FILE<TAB>CAPTION" line per screenshot, in the sheet's order; a
// line "-" starts the next shot on a row of its own.
int screensSheet(const std::string& list, const std::string& path) {
    struct Shot {
        std::string file, caption;
        std::size_t cell = 0;
    };
    const std::size_t cols = 6;
    std::vector<Shot> shots;
    // The next free cell, counted row by row. It runs ahead of the number of shots when a "-" line
    // leaves cells empty, which is why each shot stores its own.
    std::size_t cell = 0;
    FILE* in = std::fopen(list.c_str(), "r");
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", list.c_str());
        return 1;
    }
    for (char line[1024]; std::fgets(line, sizeof line, in);) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        // Without a tab the whole line is the file name and the caption is empty.
        auto tab = l.find('\t');
        // Rounds up to the start of a row: from 8 it goes to 12, and from 12 it stays, so a "-" at
        // the start of a row leaves no blank row.
        if (l == "-") cell = (cell + cols - 1) / cols * cols;
        else if (!l.empty()) shots.push_back({l.substr(0, tab), tab == std::string::npos ? "" : l.substr(tab + 1), cell++});
    }
    std::fclose(in);
    const int thumbW = 320, thumbH = 240, cw = thumbW + 16, ch = thumbH + 48;
    // At least one row, so that an empty list still gives a valid sheet.
    const int rows = std::max(1, static_cast<int>((cell + cols - 1) / cols));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(cols) * cw + 16, rows * ch + 16);
    cairo_t* cr = cairo_create(sheet);
    setColor(cr, hex(0x2b2240));
    cairo_paint(cr);
    int failures = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double x = 16 + double(shots[i].cell % cols) * cw, y = 16 + double(shots[i].cell / cols) * ch;
        // On failure cairo returns a surface in an error state, not null, so the status is tested
        // and the same destroy call serves both branches.
        cairo_surface_t* s = cairo_image_surface_create_from_png(shots[i].file.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            // Unlike on the contact sheet, small pictures are enlarged as well. A 640 x 480 shot
            // gets 0.5 and fills its area; an 800 x 480 one gets 0.4 and leaves 48 pixels free
            // below it.
            const double sc = std::min(thumbW / double(cairo_image_surface_get_width(s)),
                                       thumbH / double(cairo_image_surface_get_height(s)));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, s, 0, 0);
            // The filter belongs to the source pattern, so it has to be set after the source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            std::fprintf(stderr, "assetgen: cannot read %s\n", shots[i].file.c_str());
            ++failures;
        }
        cairo_surface_destroy(s);
        // The caption is drawn for an unreadable picture too. Its number is the shot's place in
        // the list, so cells left empty are not counted.
        text(cr, std::to_string(i + 1) + "  " + shots[i].caption, x + thumbW / 2.0, y + thumbH + 20, 16, pal::white,
             pal::white, 0, thumbW, Face::Sans);
    }
    cairo_destroy(cr);
    std::string err;
    if (!writePng(sheet, path, err)) {
        std::fprintf(stderr, "assetgen: %s\n", err.c_str());
        ++failures;
    }
    cairo_surface_destroy(sheet);
    return failures;
}

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen [--manifest FILE] [--po DIR] [--out DIR] [--jobs N] [--only NAME]...\n"
                 "       assetgen [--manifest FILE] --sheet FILE.png [--page N]\n"
                 "       assetgen --screens LIST --sheet FILE.png   (LIST: FILE<TAB>CAPTION lines)\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--speak") return assetgen::speakMain(argc, argv);
    std::string manifestPath = ASSETGEN_DEFAULT_MANIFEST, out = ASSETGEN_DEFAULT_OUT, sheet, screens,
                poDir = ASSETGEN_DEFAULT_PO;
    std::vector<std::string> only;
    int page = 0;
    // hardware_concurrency may return 0 when the count is unknown; the minimum of 2 covers that.
    unsigned jobs = std::max(2u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves `i` on, so the loop does not read
        // it as an option itself. When there is none, the program ends with code 2, as it does for
        // an unknown option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifest") manifestPath = value();
        else if (a == "--out") out = value();
        else if (a == "--sheet") sheet = value();
        else if (a == "--only") only.push_back(value());
        else if (a == "--screens") screens = value();
        else if (a == "--po") poDir = value();
        else if (a == "--page") page = std::atoi(value().c_str());
        else if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        else {
            usage();
            return 2;
        }
    }
    std::string error;
    // This mode draws from the list alone, so it ends before the manifest is loaded. It still
    // needs the fonts, for the captions.
    if (!screens.empty() && !sheet.empty()) {
        if (!initFonts(error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return screensSheet(screens, sheet) ? 1 : 0;
    }
    auto m = loadManifest(manifestPath, error);
    if (!m) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    if (!initFonts(error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    // A folder that is not there just means English only, but one whose catalogues fail to load
    // stops the run. The language jobs in generate point into this vector.
    std::vector<Catalogue> langs;
    if (!poDir.empty() && fs::is_directory(poDir)) {
        auto loaded = loadCatalogues(poDir, error);
        if (!loaded) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        langs = std::move(*loaded);
    }
    auto t0 = std::chrono::steady_clock::now();
    // The contact sheet is drawn on this thread alone, hence the 1 in the summary line. One
    // failure is enough for exit code 1.
    int failures = sheet.empty() ? generate(*m, langs, out, jobs, only) : contactSheet(*m, sheet, page);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("assetgen: %zu entries, %zu languages besides English, %d failed, %.1f s on %u threads\n",
                m->entries.size(), langs.size(), failures, secs, sheet.empty() ? jobs : 1u);
    return failures ? 1 : 0;
}
