"""Stand-in of the script-side configuration module: a DefaultUI records the
items it is given and shows nothing."""


class DefaultUI(object):
    def __init__(self, label=''):
        self.label = label
        self.items = []

    def _add(self, kind, label, *values):
        item = DefaultUI(label)
        self.items.append((kind, label) + values + (item,))
        return item

    def addFloatRangeItem(self, label, range, getter):
        return self._add('float_range', label, range, getter)

    def addRowItem(self, label):
        return self._add('row', label)

    def addBoolLabelItem(self, label, getter):
        return self._add('bool_label', label, getter)
