/*
 * Splits source text into logical lines as the preprocessor sees them, walking each character once
 * through a small state machine. Read loops over the text: a backslash-newline splice is removed
 * first, a newline closes the physical line, and otherwise the current state decides how the
 * character is consumed. Comment text is dropped for one space, while quoted and raw literals are
 * copied whole. Each finished line goes into lines_ with the physical line number it began on.
 */
#include "preprocessor_lines.h"

#include <cctype>

namespace layering {
namespace {

bool IsIdentifierCharacter(char c)
{
    // The cast to unsigned char is needed because std::isalnum on a negative char value is
    // undefined.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::vector<PreprocessorLine> Read()
    {
        while (at_ < text_.size()) {
            // Inside a raw string a backslash-newline stays as written; everywhere else the splice
            // is removed before any state sees it, so a "//" or a directive may span physical
            // lines.
            if (state_ != State::RawString && SkipsSplice())
                continue;
            const char c = text_[at_];
            if (c == '\n') {
                EndOfPhysicalLine();
                continue;
            }
            switch (state_) {
            case State::Code: ReadCode(c); break;
            case State::LineComment: ++at_; break;
            case State::BlockComment: ReadBlockComment(); break;
            case State::Quoted: ReadQuoted(c); break;
            case State::RawString: ReadRawString(); break;
            }
        }
        // A last line with no newline after it is kept only if it holds text; text ending in a
        // newline adds no empty line.
        if (!current_.text.empty())
            lines_.push_back(std::move(current_));
        return std::move(lines_);
    }

private:
    enum class State { Code, LineComment, BlockComment, Quoted, RawString };

    // A backslash that ends a physical line joins the next one on.
    bool SkipsSplice()
    {
        if (text_[at_] != '\\')
            return false;
        std::size_t next = at_ + 1;
        // A CRLF ending also splices: backslash, CR and LF are skipped together.
        if (next < text_.size() && text_[next] == '\r')
            ++next;
        if (next >= text_.size() || text_[next] != '\n')
            return false;
        at_ = next + 1;
        // The count moves on so later lines get their true numbers, while current_.number keeps
        // the line the joined line began on.
        ++physicalLine_;
        return true;
    }

    // A line ends, except inside a block comment or a raw string, which go on.
    void EndOfPhysicalLine()
    {
        ++at_;
        ++physicalLine_;
        if (state_ == State::BlockComment)
            return;
        if (state_ == State::RawString) {
            current_.text.push_back('\n');
            return;
        }
        state_ = State::Code; // a comment, or a string left open, ends with its line
        lines_.push_back(std::move(current_));
        // The next line is numbered with the physical line that follows this newline.
        current_ = PreprocessorLine{physicalLine_, {}};
    }

    void ReadCode(char c)
    {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with("//") || rest.starts_with("/*")) {
            state_ = rest[1] == '/' ? State::LineComment : State::BlockComment;
            current_.text.push_back(' ');
            at_ += 2;
            return;
        }
        ++at_;
        current_.text.push_back(c);
        // The quote is already copied; if the word before it is a raw prefix, the literal up to
        // its "(" is taken here.
        if (c == '"' && StartsRawString())
            return;
        // A single quote right after a number, as in 1'000, separates digits and opens no
        // character literal.
        if (c == '"' || (c == '\'' && !IsDigitSeparator())) {
            state_ = State::Quoted;
            quote_ = c;
        }
    }

    // R"delimiter( ... )delimiter", its prefix (R, LR, u8R, uR, UR) a word of its own.
    bool StartsRawString()
    {
        const std::string& text = current_.text;
        const std::size_t quote = text.size() - 1;
        // A quote at the start of the line has no prefix at all.
        if (quote == 0 || text[quote - 1] != 'R')
            return false;
        std::size_t word = quote - 1;
        while (word > 0 && IsIdentifierCharacter(text[word - 1]))
            --word;
        const std::string prefix = text.substr(word, quote - word);
        if (prefix != "R" && prefix != "LR" && prefix != "u8R" && prefix != "uR" && prefix != "UR")
            return false;
        const std::size_t open = text_.find('(', at_);
        // A delimiter may hold at most 16 characters; with "(" further off the quote is read as an
        // ordinary string.
        if (open == std::string_view::npos || open - at_ > 16)
            return false;
        const std::string_view delimiter = text_.substr(at_, open - at_);
        if (delimiter.find_first_of(" \\\t\n)") != std::string_view::npos)
            return false;
        // For R"xy( the literal ends at )xy".
        rawEnd_ = ")" + std::string(delimiter) + "\"";
        current_.text.append(text_.substr(at_, open + 1 - at_));
        at_ = open + 1;
        state_ = State::RawString;
        return true;
    }

    // 1'000'000 and 0xFF'FF: a quote inside a number separates digits; u8'a' is a character.
    bool IsDigitSeparator() const
    {
        const std::string& text = current_.text;
        std::size_t word = text.size() - 1;
        while (word > 0 && IsIdentifierCharacter(text[word - 1]))
            --word;
        // For text "1'" the word starts at '1', a digit, so the quote separates; for "u8'" it
        // starts at 'u'; for " '" the word is empty.
        return word < text.size() - 1 && std::isdigit(static_cast<unsigned char>(text[word]));
    }

    void ReadBlockComment()
    {
        if (text_.substr(at_).starts_with("*/")) {
            state_ = State::Code;
            at_ += 2;
            return;
        }
        ++at_;
    }

    void ReadQuoted(char c)
    {
        current_.text.push_back(c);
        ++at_;
        if (c == '\\' && at_ < text_.size() && text_[at_] != '\n') {
            current_.text.push_back(text_[at_]);
            ++at_;
        } else if (c == quote_) {
            state_ = State::Code;
        }
    }

    void ReadRawString()
    {
        if (text_.substr(at_).starts_with(rawEnd_)) {
            current_.text.append(rawEnd_);
            at_ += rawEnd_.size();
            state_ = State::Code;
            return;
        }
        current_.text.push_back(text_[at_]);
        ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int physicalLine_ = 1;
    State state_ = State::Code;
    // The quote character that closes the current Quoted state.
    char quote_ = '"';
    std::string rawEnd_;
    PreprocessorLine current_{1, {}};
    std::vector<PreprocessorLine> lines_;
};

} // namespace

std::vector<PreprocessorLine> PreprocessorLines(std::string_view text)
{
    return LineReader(text).Read();
}

} // namespace layering
