"""The object the test extension leaves in a command's data record for the
script: released counts the tokens whose last reference went."""

released = [0]


class Token:
    def __del__(self):
        released[0] += 1
