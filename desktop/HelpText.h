#pragma once
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace tallydoo {

// One row of --help: `head` (a command or an option with its arguments) in the
// left column, `help` beside it, continuing under itself at each '\n'. A head
// too wide for the column puts the help on the next line.
inline void printHelpRow(std::ostream& out, std::string_view head, std::string_view help, std::size_t column) {
    std::string left = "  " + std::string(head);
    left += left.size() < column ? std::string(column - left.size(), ' ') : "\n" + std::string(column, ' ');
    for (std::size_t cut; (cut = help.find('\n')) != std::string_view::npos; help.remove_prefix(cut + 1)) {
        out << left << help.substr(0, cut) << '\n';
        left = std::string(column, ' ');
    }
    out << left << help << '\n';
}

// Text in roff, as a manual page holds it: '-' is a hyphen-minus, a backslash
// is printed as one, and a line that starts with '.' or '\'' is text, not a
// request. Each '\n' of the text stays a line break of the source.
inline std::string roffEscaped(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '-') out += "\\-";
        else if (c == '\\') out += "\\e";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

// The help's parts written either as --help prints them on a terminal or as the
// manual page tallydoo(6) holds them, so the two are made from the same tables
// and never disagree.
class HelpWriter {
public:
    enum class Form { Terminal, Manual };
    HelpWriter(std::ostream& out, Form form) : out_(out), form_(form) {}

    Form form() const { return form_; }
    std::ostream& out() { return out_; }

    // The usage lines, kept as written; the manual's synopsis drops the "usage: "
    // and the indent under it.
    void usage(std::string_view text) {
        if (form_ == Form::Terminal) return void(out_ << text);
        out_ << ".nf\n";
        for (std::size_t cut; !text.empty(); text.remove_prefix(cut + 1)) {
            cut = std::min(text.find('\n'), text.size() - 1);
            std::string_view line = text.substr(0, cut + 1);
            if (line.starts_with("usage: ")) line.remove_prefix(7);
            out_ << roffEscaped(line.substr(std::min(line.find_first_not_of(' '), line.size())));
        }
        out_ << ".fi\n";
    }
    // A paragraph; on the terminal it keeps its line breaks, in the manual it is filled.
    void paragraph(std::string_view text) {
        if (form_ == Form::Terminal) out_ << text;
        else out_ << ".PP\n" << roffEscaped(text) << (text.ends_with('\n') ? "" : "\n");
    }
    // A section title: "Options:" on the terminal, a section heading in the manual.
    void section(std::string_view terminal, std::string_view manual) {
        if (form_ == Form::Terminal) out_ << terminal << '\n';
        else out_ << ".SH \"" << manual << "\"\n";
    }
    // One table row: two columns on the terminal, a tagged paragraph in the manual.
    void row(std::string_view head, std::string_view help, std::size_t column) {
        if (form_ == Form::Terminal) return printHelpRow(out_, head, help, column);
        out_ << ".TP\n\\fB" << roffEscaped(head) << "\\fR\n" << roffEscaped(help) << '\n';
    }

private:
    std::ostream& out_;
    Form form_;
};

} // namespace tallydoo
