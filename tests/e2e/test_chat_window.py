"""The customer-service chat against demo-operator, under a window manager with a panel: after
the login the client loads the chat page into a hidden window; the page's agent name brings up
the game window's chat button with that name, its new message makes the button's caption blink,
and the button shows and hides the chat window, which moves by its title band. Shown, the chat
page has the keyboard at once, and the game window's boss key works from there."""
import unittest

from desktop import act_until, wait_for

from test_game_commands import viewable
from test_game_window import SCREEN, Screenshot, GameWindowTest, close_to

AGENT = "客服小美"  # the agent the demo chat page reports
CHAT_TITLE = AGENT + "正在和您通话"
CHAT_GEOMETRY = (500, 400, 440, 413)
OWN_MESSAGE = (0x3a, 0x2f, 0x18)  # the background of the player's own messages in the chat page


def bright_pixels(shot, box):
    """How many pixels of `box` (x, y, width, height) of a screenshot are near white: the chat
    button's caption is drawn in white."""
    x0, y0, width, height = box
    return sum(1 for y in range(y0, y0 + height) for x in range(x0, x0 + width)
               if min(shot.pixel(x, y)) >= 200)


class ChatWindow(GameWindowTest):
    shot_prefix = "chat-"

    def chat_button(self):
        """The chat button's rectangle on the screen: 400 from the right of the maximised game
        window, 3 from its top, 100 x 20."""
        left, top, width, _ = self.work_area
        return left + width - 400, top + 3, 100, 20

    def chat_windows(self):
        return self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{CHAT_TITLE}$",
                                check=False).stdout.split()

    def caption_brightness(self, name="chat-button.png"):
        return bright_pixels(Screenshot(self.desktop, self.shot_prefix + name), self.chat_button())

    def press_chat_button(self):
        x, y, width, height = self.chat_button()
        self.click(x + width // 2, y + height // 2)

    def show_chat_window(self):
        """Presses the chat button until the chat window shows; the button toggles the window,
        so it is pressed only while the window is not shown. The chat window."""
        return self.until_done(self.press_chat_button, lambda: (self.chat_windows() or [None])[0],
                               "the chat button did not show the chat window")

    def test_the_chat_button_shows_the_agent_blinks_for_a_message_and_toggles_the_window(self):
        self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        seen = self.requests_before

        # The login loads the chat page, which names its agent; the button comes up with the name
        # and the chat window stays hidden.
        self.assertIsNotNone(self.site.wait_for_request("GET /chat?user=", timeout=30, after=seen),
                             "the chat page was not requested")
        self.assertIsNotNone(self.site.wait_for_request("GET /marker/chat?event=agent", timeout=30, after=seen),
                             "the chat page did not name its agent")
        named = wait_for(lambda: (lambda n: n if n >= 20 else None)(self.caption_brightness()))
        self.assertIsNotNone(named, "the chat button does not show the agent's name")
        self.assertEqual(self.chat_windows(), [], "the chat window showed by itself")

        # A new message: the caption alternates between the name and nothing, every half second.
        self.assertIsNotNone(self.site.wait_for_request("GET /marker/chat?event=message", timeout=30, after=seen),
                             "the chat page sent no message")
        samples = []
        for _ in range(16):  # each sample is a screenshot, some 100 ms apart
            samples.append(self.caption_brightness())
        levels = [n >= named // 2 for n in samples]
        changes = sum(1 for a, b in zip(levels, levels[1:]) if a != b)
        self.assertGreaterEqual(changes, 2, f"the caption did not blink: {samples}")

        # The button shows the chat window, which stops the blinking with the name shown.
        chat = self.show_chat_window()
        self.wait_geometry(chat, CHAT_GEOMETRY)
        Screenshot(self.desktop, self.shot_prefix + "window.png")
        steady = [self.caption_brightness() for _ in range(8)]
        self.assertTrue(all(n >= named // 2 for n in steady), f"the caption still blinks: {steady}")

        # Its title band drags it; its frame does not resize it. The band's drag starts from where
        # the window is now, so a drag made again after a lost press ends at the same place.
        left, top = CHAT_GEOMETRY[:2]
        self.drag((left + 1, top + 200), (left - 59, top + 200))
        moved = (left - 50, top - 30) + CHAT_GEOMETRY[2:]

        def drag_band():
            x, y = self.geometry(chat)[:2]
            self.drag((x + 200, y + 12), (moved[0] + 200, moved[1] + 12))
        self.assertTrue(act_until(drag_band, lambda: self.geometry(chat) == moved),
                        f"geometry {self.geometry(chat)}, expected {moved}")

        # Pressed again, it hides the window; it toggles, so it is pressed only while the window shows.
        self.until_done(self.press_chat_button, lambda: self.chat_windows() == [],
                        "the chat button did not hide the chat window")

    def test_the_chat_page_gets_the_keyboard_and_the_game_keys_work_there(self):
        self.start()
        game = self.log_in()
        self.wait_geometry(game, self.work_area)
        self.assertIsNotNone(self.site.wait_for_request("GET /marker/chat?event=agent", timeout=30,
                                                        after=self.requests_before),
                             "the chat page did not name its agent")
        self.assertTrue(wait_for(lambda: self.caption_brightness() >= 20), "no chat button")
        chat = self.show_chat_window()
        self.assertTrue(wait_for(lambda: self.desktop.run("xdotool", "getactivewindow", check=False).stdout.strip()
                                 == chat), "the chat window was not activated")

        # With no click, Tab reaches the page's message field and Enter sends what is typed there:
        # the page shows it as the player's own message. Keys lost while the window manager hands
        # the focus over are typed again.
        def own_message_shown():
            x0, y0, width, height = self.geometry(chat)
            shot = Screenshot(self.desktop, self.shot_prefix + "own-message.png")
            return sum(1 for y in range(y0, min(y0 + height, SCREEN[1]), 3)
                       for x in range(x0, x0 + width, 3) if close_to(shot.pixel(x, y), OWN_MESSAGE, 4)) > 50

        def send():
            self.desktop.run("xdotool", "key", "Tab")
            self.desktop.run("xdotool", "type", "--delay", "30", "hello")
            self.desktop.run("xdotool", "key", "Return")
            return wait_for(own_message_shown, 10)
        self.assertFalse(own_message_shown())
        self.assertTrue(any(send() for _ in range(3)),
                        f"typing reached no message field; see {self.shot_prefix}own-message.png")

        # The game window's boss key, pressed while the chat window has the keyboard, hides the game
        # window and its chat window behind the tray icon.
        self.until_done(lambda: self.desktop.run("xdotool", "key", "F9"), lambda: not viewable(self.desktop, game),
                        "F9 in the chat window hid no game")
        self.assertTrue(wait_for(lambda: self.chat_windows() == []), "the chat window stayed")
        tip = self.config["global"]["notityTitle"]
        self.assertTrue(wait_for(lambda: any(viewable(self.desktop, w) for w in self.desktop.run(
            "xdotool", "search", "--name", f"^{tip}$", check=False).stdout.split())), "no icon in the tray")


if __name__ == "__main__":
    unittest.main()
