"""Event ids, names and the marks of the event being delivered, through
command 329. Two timer handlers each set the stop mark of the tick they get,
so only one of them runs per tick. Prints what it checks; a FAILED line on a
wrong value. Ends the run after the last tick."""

from script_checks import callback, expect, send

TIMER_EVENT = 7


send(146, 0)
test_event = send(329, 0, 0, 'B2_TEST_EVENT')
expect('new id', test_event, isinstance(test_event, int) and test_event >= 200)
expect('same id', send(329, 0, 0, 'B2_TEST_EVENT'), send(329, 0, 0, 'B2_TEST_EVENT') == test_event)
expect('name', send(329, 3, test_event), send(329, 3, test_event) == 'B2_TEST_EVENT')
expect('no name', send(329, 3, 987654), send(329, 3, 987654) is None)
expect('outside a delivery', send(329, 2), send(329, 2) == -1)
expect('marks outside a delivery', send(329, 4, 1), send(329, 4, 1) is None)
expect('other selector', send(329, 9), send(329, 9) is None)
registered_before = send(329, 1, TIMER_EVENT)

runs = {'a': 0, 'b': 0}
delivered = []


def handler(name):
    def on_timer(timer):
        runs[name] += 1
        delivered.append(send(329, 2))
        send(329, 4, 1)  # stop the rest of the list for this tick
        if runs['a'] + runs['b'] == 5:
            expect('delivered ids', delivered, delivered == [TIMER_EVENT] * 5)
            expect('one handler per tick', sorted(runs.values()), sorted(runs.values()) == [0, 5])
            send(63)
    return on_timer


callback(TIMER_EVENT, handler('a'), 1)
callback(TIMER_EVENT, handler('b'), 0)
registered = send(329, 1, TIMER_EVENT)
expect('registered', (registered_before, registered),
       isinstance(registered, int) and registered >= 1 and registered >= registered_before)
send(1, 5, -1, '', 0.0, 0.0)
