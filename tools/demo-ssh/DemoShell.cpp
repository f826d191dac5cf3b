/*
 * Simulates a login shell for a terminal session. input() takes raw keyboard bytes, edits the line
 * with echo, swallows arrow-key escape sequences and runs a handful of built-in commands, and
 * every byte of output goes through the Writer callback. top switches to a full-screen view on the
 * alternate screen, which drawTop repaints whenever resize or tick asks; while it runs, input only
 * watches for q or Ctrl+C. start() comes first to print the banner and prompt, and tick must be
 * called periodically for top to animate.
 */
#include "DemoShell.h"

#include <QList>

#include <algorithm>

namespace demo {

namespace {

const QByteArray reset = "\x1b[0m";

struct DemoFile
{
    const char *name;
    char kind; // d directory, x executable, l link, a archive, f file
};

// A fixed listing in this order. The CJK name exercises the two-column width rule.
const DemoFile files[] = {
    {"作业", 'd'},     {"projects", 'd'}, {"backup.tar.gz", 'a'}, {"hello.py", 'f'},
    {"notes.md", 'f'}, {"run.sh", 'x'},   {"latest", 'l'},        {"scores.csv", 'f'},
};

// Plain files ('f') and any unknown kind get no colour.
QByteArray colourOf(char kind)
{
    switch (kind) {
    case 'd':
        return "\x1b[1;34m";
    case 'x':
        return "\x1b[1;32m";
    case 'l':
        return "\x1b[1;36m";
    case 'a':
        return "\x1b[1;31m";
    default:
        return {};
    }
}

// Columns a UTF-8 text takes on a terminal (CJK counts two).
int displayWidth(const QByteArray &utf8)
{
    int width = 0;
    // Hangul Jamo, the ranges from CJK radicals to Yi, Hangul syllables, compatibility ideographs
    // and fullwidth forms count two, so "作业" takes 4 columns. Everything else counts one, control
    // characters and combining marks included.
    for (char32_t c : QString::fromUtf8(utf8).toUcs4())
        width += c >= 0x1100
                && (c <= 0x115f || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3)
                    || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xff60))
            ? 2
            : 1;
    return width;
}

QByteArray padded(const QByteArray &text, int width)
{
    // Pads with spaces up to the width, but never cuts a text that is already wider.
    return text + QByteArray(std::max(0, width - displayWidth(text)), ' ');
}

} // namespace

DemoShell::DemoShell(QByteArray user, Writer writer)
    : m_user(std::move(user))
    , m_write(std::move(writer))
{
}

void DemoShell::start()
{
    m_write("Welcome to the Morvane demo shell. Type \x1b[1mhelp\x1b[0m for the commands.\r\n");
    prompt();
}

void DemoShell::prompt()
{
    m_write("\x1b[1;32m" + m_user + "@morvane-demo\x1b[0m:\x1b[1;34m~\x1b[0m$ ");
}

// top is repainted at once for the new size. The normal prompt line is left as it is.
void DemoShell::resize(QSize window)
{
    m_window = window;
    if (m_inTop)
        drawTop();
}

void DemoShell::input(const QByteArray &bytes)
{
    for (char ch : bytes) {
        if (m_exited)
            return;
        if (m_inTop) {
            // While top runs, only q, Q or Ctrl+C count. Every other byte, arrow keys included, is
            // thrown away.
            if (ch == 'q' || ch == 'Q' || ch == 0x03)
                stopTop();
            continue;
        }
        if (!m_escape.isEmpty()) {
            // ESC [ ... final byte, or ESC O x: arrow and function keys.
            m_escape += ch;
            // ESC [ … ends at the first byte from @ to ~, so ESC [ 1 ; 5 A ends at A. ESC O x ends
            // at x, and ESC followed by anything else ends on that byte. Past 16 bytes the
            // sequence is abandoned, so a stray ESC cannot swallow input for good.
            const bool done =
                (m_escape.size() >= 3 && ch >= 0x40 && ch <= 0x7e) || (m_escape.size() == 2 && ch != '[' && ch != 'O');
            if (done || m_escape.size() > 16)
                m_escape.clear();
            continue;
        }
        switch (ch) {
        case '\r':
        case '\n': {
            m_write("\r\n");
            // The line is taken and cleared before run. The prompt is skipped when top now owns
            // the screen, since stopTop prints it, or when the shell has exited.
            const QByteArray line = std::exchange(m_line, {});
            run(line.trimmed());
            if (!m_inTop && !m_exited)
                prompt();
            break;
        }
        case 0x7f:
        case 0x08:
            eraseLastChar();
            break;
        case 0x03: // Ctrl+C
            m_line.clear();
            m_write("^C\r\n");
            prompt();
            break;
        case 0x04: // Ctrl+D on an empty line
            if (m_line.isEmpty()) {
                m_write("logout\r\n");
                m_exited = true;
            }
            break;
        case 0x0c: // Ctrl+L
            // Clears the screen, then redraws the prompt and the unfinished line.
            m_write("\x1b[H\x1b[2J");
            prompt();
            m_write(m_line);
            break;
        case 0x1b:
            m_escape = QByteArray(1, ch);
            break;
        default:
            // Other control bytes are ignored. UTF-8 bytes of 0x80 and up pass the unsigned test
            // and are echoed one by one.
            if (uchar(ch) >= 0x20) {
                m_line += ch;
                m_write(QByteArray(1, ch));
            }
            break;
        }
    }
}

void DemoShell::eraseLastChar()
{
    if (m_line.isEmpty())
        return;
    // Drop a whole UTF-8 character, and as many columns as it took.
    qsizetype start = m_line.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a three-byte CJK
    // character goes at once. Being two columns wide, it is wiped with two backspaces, two spaces
    // and two more backspaces.
    while (start > 0 && (uchar(m_line[start]) & 0xc0) == 0x80)
        --start;
    const int width = displayWidth(m_line.mid(start));
    m_line.truncate(start);
    const QByteArray back(width, '\b');
    m_write(back + QByteArray(width, ' ') + back);
}

void DemoShell::run(const QByteArray &line)
{
    if (line.isEmpty())
        return;
    // simplified() collapses runs of whitespace, so "ls   -l" splits into two words. The line is
    // non-empty here, so args has a first entry.
    const QList<QByteArray> args = line.simplified().split(' ');
    const QByteArray &command = args.first();
    if (command == "ls") {
        listFiles(args);
    } else if (command == "echo") {
        // echo takes the raw text after its name, so inner spacing is kept. -e is only seen when a
        // space follows it, so "echo -e" alone prints -e.
        QByteArray text = line.mid(4).trimmed();
        if (text.startsWith("-e ")) {
            text = unescape(text.mid(3).trimmed());
        }
        m_write(text + "\r\n");
    } else if (command == "pwd") {
        m_write("/home/" + m_user + "\r\n");
    } else if (command == "whoami") {
        m_write(m_user + "\r\n");
    } else if (command == "date") {
        m_write(QDateTime::currentDateTime().toString(QStringLiteral("ddd MMM d HH:mm:ss yyyy")).toUtf8() + "\r\n");
    } else if (command == "clear") {
        m_write("\x1b[H\x1b[2J");
    } else if (command == "top") {
        startTop();
    } else if (command == "exit" || command == "logout") {
        m_write("logout\r\n");
        m_exited = true;
    } else if (command == "help") {
        m_write("Commands: ls [-l] [--color], echo [-e] TEXT, pwd, whoami, date, clear, top (q quits), exit\r\n");
    } else {
        m_write(command + ": command not found\r\n");
    }
}

// echo -e's escapes, so a learner can send their terminal any byte they
// like, as they can on a real host: \e, \0nnn, \xHH, \n, \r, \t, \\.
QByteArray DemoShell::unescape(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Reads up to maxDigits digits after the escape letter, moving i past them, and appends
        // their value as one byte. \0101 and \x41 both give 65 ('A'), \x with no digits gives a
        // zero byte, and values over 255 wrap in the char.
        const auto number = [&](int base, int maxDigits) {
            int value = 0;
            int digits = 0;
            while (digits < maxDigits && i + 1 < text.size()) {
                bool ok = false;
                const int digit = QByteArray(1, text[i + 1]).toInt(&ok, base);
                if (!ok)
                    break;
                value = value * base + digit;
                ++digits;
                ++i;
            }
            out += char(value);
        };
        switch (next) {
        case 'e':
            out += '\x1b';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '0':
            number(8, 3);
            break;
        case 'x':
            number(16, 2);
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Unknown escapes keep their backslash, so \q stays \q.
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

void DemoShell::listFiles(const QList<QByteArray> &args)
{
    bool colour = false;
    bool longForm = false;
    for (const QByteArray &arg : args.mid(1)) {
        // Any short option containing l selects the long form, as -la does. --color=never leaves
        // colour off.
        if (arg == "--color" || arg == "--color=always" || arg == "--color=auto")
            colour = true;
        else if (arg.startsWith('-') && !arg.startsWith("--") && arg.contains('l'))
            longForm = true;
    }
    const auto name = [&](const DemoFile &file) {
        const QByteArray text = QByteArray(file.name);
        return colour && file.kind != 'f' ? colourOf(file.kind) + text + reset : text;
    };
    if (longForm) {
        for (const DemoFile &file : files) {
            const char *mode = file.kind == 'd' ? "drwxr-xr-x"
                : file.kind == 'x'              ? "-rwxr-xr-x"
                : file.kind == 'l'              ? "lrwxrwxrwx"
                                                : "-rw-r--r--";
            // Directories show a size of 4096. Other sizes are 137 times the name's byte length,
            // so notes.md gives 1096.
            QByteArray entry = QByteArray(mode) + " 1 " + m_user + " " + m_user + " "
                + QByteArray::number(file.kind == 'd' ? 4096 : 137 * int(qstrlen(file.name))).rightJustified(6)
                + " Dec 15 09:30 " + name(file);
            if (file.kind == 'l')
                entry += " -> projects";
            m_write(entry + "\r\n");
        }
        return;
    }
    // Across the window in columns, as ls does on a terminal.
    int widest = 0;
    for (const DemoFile &file : files)
        widest = std::max(widest, displayWidth(file.name));
    // The widest uncoloured name plus two sets the column width, so colour codes don't skew the
    // columns. backup.tar.gz, at 13 columns, gives 15, and an 80-column window then fits 5 per
    // line, putting the eight names on two lines. A window narrower than one column still gets one
    // name per line.
    const int columnWidth = widest + 2;
    const int perLine = std::max(1, m_window.width() / columnWidth);
    int inLine = 0;
    for (const DemoFile &file : files) {
        const int pad = columnWidth - displayWidth(file.name);
        m_write(name(file) + QByteArray(pad, ' '));
        if (++inLine == perLine) {
            m_write("\r\n");
            inLine = 0;
        }
    }
    if (inLine)
        m_write("\r\n");
}

void DemoShell::startTop()
{
    m_inTop = true;
    m_topFrame = 0;
    // The alternate screen, cursor hidden: the shell's screen comes back on q.
    m_write("\x1b[?1049h\x1b[?25l");
    drawTop();
}

void DemoShell::stopTop()
{
    m_inTop = false;
    m_write("\x1b[?25h\x1b[?1049l");
    prompt();
}

void DemoShell::tick(const QDateTime &now)
{
    // drawTop sets m_nextFrame one second ahead, so ticks in between do nothing. A repaint on
    // resize also pushes it back.
    if (m_inTop && now >= m_nextFrame)
        drawTop();
}

void DemoShell::drawTop()
{
    struct Task
    {
        int pid;
        const char *command;
        int baseCpu;
    };
    static const Task tasks[] = {
        {1, "init", 0},
        {212, "sshd", 1},
        {388, "python3 作业.py", 37},
        {402, "gcc hello.c", 22},
        {517, "node server.js", 12},
        {644, "bash", 0},
        {702, "vim notes.md", 3},
        {815, "top", 2},
        {930, "java Main", 9},
        {1044, "sleep 60", 0},
    };
    ++m_topFrame;
    m_nextFrame = QDateTime::currentDateTime().addMSecs(1000);
    // Floors of 20 columns and 6 rows keep the layout drawable on a tiny or unset window.
    const int width = std::max(20, m_window.width());
    const int height = std::max(6, m_window.height());
    const auto line = [&](int row, const QByteArray &text) {
        // Each line moves the cursor to its row, resets colours and erases the rest of the row, so
        // stale text from a longer earlier frame never shows.
        m_write("\x1b[" + QByteArray::number(row) + ";1H" + text + reset + "\x1b[K");
    };

    const QByteArray clock = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    // The numbers vary by frame. Frame 1 gives a load of 0.57 (20 + 37 % 60), 17.0 us and 78.9 id;
    // frame 2 gives a load of 0.34.
    const int load = 20 + (m_topFrame * 37) % 60;
    line(1, "top - " + clock + " up 3 days,  1 user,  load average: 0." + QByteArray::number(load) + ", 0.41, 0.38");
    line(2, "Tasks: \x1b[1m" + QByteArray::number(std::size(tasks)) + "\x1b[0m total,  \x1b[1m2\x1b[0m running");
    line(3,
         "%Cpu(s): \x1b[1;32m" + QByteArray::number(10 + (m_topFrame * 7) % 30) + ".0\x1b[0m us,  2.1 sy, "
             + QByteArray::number(85 - (m_topFrame * 7) % 30) + ".9 id");
    line(4, "");
    line(5, "\x1b[7m" + padded("    PID USER       %CPU  %MEM COMMAND", width));
    int row = 6;
    for (const Task &task : tasks) {
        // Tasks fill rows 6 to height − 1, because the last row is the status bar. At the minimum
        // height of 6, no tasks are shown.
        if (row > height - 1)
            break;
        // Idle tasks stay at 0, and the others add a frame-driven 0 to 8. For pid 388 the
        // multiplier is 388 % 7 + 1 = 4, so it shows 41 on frame 1, in red because it passes 30.
        const int cpu = task.baseCpu ? task.baseCpu + (m_topFrame * (task.pid % 7 + 1)) % 9 : 0;
        const QByteArray colour = cpu > 30 ? "\x1b[1;31m" : cpu > 10 ? "\x1b[33m" : "";
        line(row++,
             colour + QByteArray::number(task.pid).rightJustified(7) + " " + padded(m_user.left(10), 10)
                 + QByteArray::number(cpu).rightJustified(5) + ".0"
                 + QByteArray::number(task.pid % 9 + 1).rightJustified(5) + ".2 " + task.command);
    }
    // Blank rows down to the status bar erase whatever a taller earlier frame left.
    while (row < height)
        line(row++, "");
    line(height,
         "\x1b[7m q quits \x1b[0m  frame " + QByteArray::number(m_topFrame) + ", window "
             + QByteArray::number(m_window.width()) + "x" + QByteArray::number(m_window.height()));
}

} // namespace demo
