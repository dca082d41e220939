// The one place that talks to the operating system: the three standard
// streams of the process through their file descriptors, a file read in place
// of standard input, and a file written whole in place of standard output.
// This file holds what every system shares: when a file is written through
// a temporary one and when directly, how it is committed or discarded, and
// the loops around reads and writes. What each system does is in
// posix_calls.cpp and windows_calls.cpp (system_calls.h).
#include "system/std_streams.h"

#include <cerrno>
#include <cstring>

#include "system/system_calls.h"

namespace t2m {

int input_fd = 0;
OutputFile output_file;
std::atomic<int> temporary_exists{0};

namespace {

bool should_retry(int error, int fd, bool for_writing)
{
    if (error == EINTR)
        return true;
    return (error == EAGAIN || error == EWOULDBLOCK) && wait_until_ready(fd, for_writing);
}

// The folder of the final path as a message names it: without its last
// separator, "." when the name has none.
void name_folder()
{
    std::size_t size = folder_size(output_file.final_path);
    if (size == 0) {
        std::memcpy(output_file.folder, ".", 2);
        return;
    }
    if (size > 1 && output_file.final_path[size - 1] != ':')
        --size;
    std::memcpy(output_file.folder, output_file.final_path, size);
    output_file.folder[size] = 0;
}

// Takes `fd` (or the error of the call that failed to give one) as the
// output, written without a temporary file.
OutputOpening write_directly(int fd, OutputStream* stream)
{
    if (fd < 0)
        return {errno, false};
    output_file.descriptor = fd;
    *stream = OutputStream{fd};
    return {0, false};
}

}  // namespace

bool copy_path(char* out, const char* path)
{
    const std::size_t size = std::strlen(path);
    if (size + 1 > MAX_PATH_SIZE)
        return false;
    std::memcpy(out, path, size + 1);
    return true;
}

std::size_t folder_size(const char* path)
{
    std::size_t size = 0;
    for (std::size_t i = 0; path[i] != 0; ++i)
        if (is_path_separator(path[i]))
            size = i + 1;
    return size;
}

bool make_temporary_path(const char* prefix, const char* suffix)
{
    const std::size_t size = folder_size(output_file.final_path);
    const std::size_t prefix_size = std::strlen(prefix);
    if (size + prefix_size + 7 > MAX_PATH_SIZE)
        return false;
    std::memcpy(output_file.temporary_path, output_file.final_path, size);
    std::memcpy(output_file.temporary_path + size, prefix, prefix_size);
    std::memcpy(output_file.temporary_path + size + prefix_size, suffix, 7);
    return true;
}

int write_all(int fd, const unsigned char* data, std::size_t size)
{
    const bool turn = take_write_turn(fd);
    int error = 0;
    while (size > 0) {
        const long written = system_write(fd, data, size);
        // A write that takes nothing of a non-empty buffer would take
        // nothing again: a failure, not a loop.
        if (written == 0) {
            error = EIO;
            break;
        }
        if (written < 0) {
            error = errno;
            if (should_retry(error, fd, true)) {
                error = 0;
                continue;
            }
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    end_write_turn(turn);
    return error;
}

OutputOpening open_output_file(const char* path, const char* temporary_prefix, OutputStream* stream)
{
    if (*path == 0)
        return {ENOENT, false};
    if (!copy_path(output_file.final_path, path))
        return {ENAMETOOLONG, false};
    const OutputTarget target = look_at_output(path);
    if (target.error != 0)
        return {target.error, false};
    using Kind = OutputTarget::Kind;
    if (target.kind == Kind::Folder)
        return {EISDIR, false};
    // The file that standard output or standard error already writes
    // (`-o /dev/stdout`, appended to or shared with other output) is written
    // through that descriptor, where the run's other bytes go.
    if (target.kind == Kind::Stream)
        return write_directly(open_directly(path, target), stream);
    // A file that may not be written is not replaced either, as a
    // redirection would not write it.
    const int refused = target.exists ? may_write(path) : 0;
    if (refused != 0)
        return {refused, false};
    // A terminal, a pipe or a device has no folder to hold a temporary file,
    // and is written as a redirection writes it.
    if (target.kind == Kind::Device)
        return write_directly(open_directly(path, target), stream);
    // A link stays a link: the temporary file goes beside its final target,
    // which is replaced, or created when the link points at nothing yet.
    const int found = find_final_path(path);
    if (found != 0)
        return {found, false};
    name_folder();
    hold_interruptions();
    const int error = create_temporary(temporary_prefix, target);
    if (error == 0) {
        temporary_exists = 1;
        catch_interruptions();
        *stream = OutputStream{output_file.descriptor};
    }
    release_interruptions();
    // The folder refused the new file although the file itself is there
    // and may be written (a file not there yet is refused as a redirection
    // would refuse it).
    return {error, target.kind == Kind::File && (error == EACCES || error == EPERM)};
}

const char* output_file_folder()
{
    return output_file.folder;
}

int commit_output_file()
{
    if (temporary_exists == 0)
        return close_descriptor(output_file.descriptor);
    hold_interruptions();
    const int flushed = flush_to_disk(output_file.descriptor);
    const int closed = close_descriptor(output_file.descriptor);
    output_file.descriptor = -1;
    int error = flushed != 0 ? flushed : closed;
    if (error == 0)
        error = rename_over_final();
    if (error != 0)
        remove_temporary();
    temporary_exists = 0;
    release_interruptions();
    return error;
}

void discard_output_file()
{
    hold_interruptions();
    if (output_file.descriptor >= 0) {
        (void)close_descriptor(output_file.descriptor);
        output_file.descriptor = -1;
    }
    if (temporary_exists != 0)
        remove_temporary();
    temporary_exists = 0;
    release_interruptions();
}

ReadResult read_input(unsigned char* buffer, std::size_t capacity)
{
    for (;;) {
        const long count = system_read(input_fd, buffer, capacity);
        if (count >= 0)
            return {static_cast<std::size_t>(count), 0};
        const int error = errno;
        if (!should_retry(error, input_fd, false))
            return {0, error};
    }
}

int feed_input(unsigned char* buffer, std::size_t capacity, TakeInput take, void* context)
{
    const MappedFeed mapped = feed_mapped_input(take, context);
    if (mapped.end == MappedFeed::End::Declined)
        return 0;
    if (mapped.end == MappedFeed::End::Failed)
        return mapped.error;
    for (;;) {
        const ReadResult read = read_input(buffer, capacity);
        if (read.count == 0)
            return read.error;
        if (!take(context, std::span<const unsigned char>(buffer, read.count)))
            return 0;
    }
}

int write_stream(OutputStream stream, const unsigned char* data, std::size_t size)
{
    return write_all(stream.descriptor, data, size);
}

const char* system_reason(int error)
{
    if (error == INPUT_SHRANK)
        return "the file became shorter while it was read";
    return std::strerror(error);
}

}  // namespace t2m
