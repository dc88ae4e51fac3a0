"""The desktop tests' reader of the operator's binary PPM grabs."""


def ppm(path):
    """(width, height, the RGB bytes row after row) of a P6 file."""
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]
