"""Writes the hostile archives the unpacking tests refuse.

  make_zip_bomb.py overlap PATH COUNT zeros|random
      COUNT entries whose data overlap: each entry's data quotes the next entry's local
      header in a stored deflate block and then runs on into that entry's data, so every
      entry ends in the same kernel (David Fifield's "non-recursive zip bomb"). Each local
      header matches its central record, so consistency checks of headers pass. The kernel
      is 1 MiB of zeros deflated (high ratio too) or 60000 random bytes stored (a low ratio:
      only the overlap gives it away).
  make_zip_bomb.py ratio PATH MEBIBYTES
      One entry of zeros, deflated by zipfile: an ordinary archive with an absurd ratio.
"""
import os
import random
import struct
import sys
import zipfile
import zlib

DOS_TIME, DOS_DATE = 0, 0x21  # 1980-01-01


def local_header(name, crc, csize, usize):
    return struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, 8, DOS_TIME, DOS_DATE,
                       crc, csize, usize, len(name), 0) + name


def central_record(name, crc, csize, usize, offset):
    return struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, 8, DOS_TIME, DOS_DATE,
                       crc, csize, usize, len(name), 0, 0, 0, 0, 0, offset) + name


def kernel(kind):
    if kind == 'zeros':
        data = bytes(1 << 20)
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        return data, packer.compress(data) + packer.flush()
    data = random.Random(7).randbytes(60000)
    # One final stored block.
    return data, b'\x01' + struct.pack('<HH', len(data), len(data) ^ 0xFFFF) + data


def overlap(path, count, kind):
    data, packed = kernel(kind)
    names = [b'radio/%05d.mp3' % i for i in range(count)]
    headers = [b''] * count
    csize, usize = len(packed), len(data)
    sizes = [None] * count
    for i in reversed(range(count)):
        if i < count - 1:
            csize += 5 + len(headers[i + 1])
            usize += len(headers[i + 1])
        crc = zlib.crc32(data, zlib.crc32(b''.join(headers[i + 1:])))
        sizes[i] = (crc, csize, usize)
        headers[i] = local_header(names[i], crc, csize, usize)
    body, offsets = b'', []
    for i in range(count):
        offsets.append(len(body))
        body += headers[i]
        if i < count - 1:
            quoted = len(headers[i + 1])
            body += b'\x00' + struct.pack('<HH', quoted, quoted ^ 0xFFFF)
    body += packed
    directory = b''.join(central_record(names[i], *sizes[i], offsets[i]) for i in range(count))
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, count, count, len(directory), len(body), 0)
    with open(path, 'wb') as out:
        out.write(body + directory + end)


def ratio(path, mebibytes):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        with archive.open('radio/silence.mp3', 'w') as entry:
            block = bytes(1 << 20)
            for _ in range(mebibytes):
                entry.write(block)


if __name__ == '__main__':
    if sys.argv[1] == 'overlap':
        overlap(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    else:
        ratio(sys.argv[2], int(sys.argv[3]))
