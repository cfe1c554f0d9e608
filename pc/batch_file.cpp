#include "pc/batch_file.h"

#include <unistd.h>

#include <cerrno>

#include "pc_facts/services.h"

namespace pc {

namespace {

const char CTRL_Z = 0x1A;

// The file's bytes from an offset, read a block at a time.
class Reader {
public:
    Reader(int fd, uint64_t offset) : fd_(fd), offset_(offset) {}
    // The next byte, or -1 at the end of the file (or a read error, which ends it as well).
    int get()
    {
        int c = peek();
        if (c >= 0) {
            ++at_;
            ++offset_;
        }
        return c;
    }
    int peek()
    {
        if (at_ == filled_) {
            ssize_t got;
            do
                got = pread(fd_, buffer_, sizeof buffer_, off_t(offset_));
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return -1;
            at_ = 0;
            filled_ = size_t(got);
        }
        return static_cast<unsigned char>(buffer_[at_]);
    }
    uint64_t offset() const { return offset_; }

private:
    int fd_;
    uint64_t offset_;
    char buffer_[512];
    size_t at_ = 0, filled_ = 0;
};

}  // namespace

uint16_t read_batch_line(const DosDrive& drive, const std::string& dos_path, uint64_t offset, BatchRead& line)
{
    line = BatchRead{};
    int fd = -1;
    std::string folder;
    if (uint16_t error = drive.open(dos_path, DOS_ACCESS_READ, fd, folder))
        return error;
    Reader file(fd, offset);
    bool ended = false;   // by a line end
    for (int c; (c = file.get()) >= 0;) {
        if (c == CTRL_Z)
            break;
        line.found = true;
        if (c == '\n' || (c == '\r' && file.peek() == '\n')) {
            if (c == '\r')
                file.get();
            ended = true;
            break;
        }
        if (line.text.size() < BATCH_LINE_MAX)
            line.text += static_cast<char>(c);
    }
    ::close(fd);
    line.next = file.offset();
    line.last = !ended;
    return 0;
}

}  // namespace pc
