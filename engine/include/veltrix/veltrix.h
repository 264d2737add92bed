/*
 * Veltrix - a small 2D engine over SDL 1.2, SDL_image, OpenGL 1.x and SOIL.
 *
 * One Engine object owns the window. It draws either through an SDL software
 * surface or through an OpenGL context, and can switch between the two at run
 * time: every live Texture is listed in a registry and reloaded for the new
 * renderer, so the pointers an application holds stay valid.
 *
 * A minimal program:
 *
 *     #include <veltrix/veltrix.h>
 *
 *     Engine engine;                       // opens "Log.txt" in the working directory
 *
 *     int main()
 *     {
 *         if (!engine.Init(640, 480, 32, SDL_DOUBLEBUF, Renderer::OpenGL)) return 1;
 *         if (!engine.TextMode("font.png", 16, 16)) return 1;
 *         engine.SetFPSLimit(25);
 *         while (engine.Update()) {        // presents, clears, waits, polls one event
 *             engine.ClearText();
 *             engine << "Hello, " << 42 << "\n";
 *             if (engine.KeyPressed() == 'q') break;
 *         }
 *         return 0;
 *     }
 *
 * Everything runs on the thread that opened the window. Nothing throws:
 * operations report success as a bool, and the log says why they failed.
 */
#ifndef VELTRIX_VELTRIX_H
#define VELTRIX_VELTRIX_H

#include <SDL.h>

#include <string>
#include <vector>

class Texture;

//----------------------------------------------------------------------------------
// Small value types
//----------------------------------------------------------------------------------

// Which back end draws: an SDL software surface, an OpenGL context, or ask the user
// with the renderer chooser inside Engine::Init.
enum class Renderer : int {
    Software = 0,
    OpenGL = 1,
    Choose = 2,
};

// A colour as three bytes, red, green, blue.
class Color {
public:
    unsigned char r;  // red
    unsigned char g;  // green
    unsigned char b;  // blue

    // Builds a colour from red, green and blue, keeping the low 8 bits of each.
    Color(int red, int green, int blue);
};

// The key codes of Engine::KeyPressed that have names: 0 for no key, the arrows, Return
// and Backspace, and the control characters and space that keys type. Every other code
// is the character a key typed, so a program compares a code with KeyUp or with 'q'.
enum EngineKey : int {
    KeyNone = 0,
    KeyUp = 1,
    KeyDown = 2,
    KeyLeft = 3,
    KeyRight = 4,
    KeyReturn = 5,
    KeyBackspace = 6,
    KeyTab = 9,
    KeyEscape = 27,
    KeySpace = 32,
    KeyDelete = 127,
};

// A gamepad button (as SDL's joystick API numbers the first pad's buttons) and the key
// code Engine::KeyPressed gives when it is pressed.
class PadButton {
public:
    int button;  // SDL joystick button number
    int key;     // key code: an EngineKey, or the character typed
};

// A point in whole pixels.
class PointI {
public:
    int x;
    int y;

    PointI(int x, int y);
};

// A point in fractional units.
class PointF {
public:
    float x;
    float y;

    PointF(float x, float y);
};

//----------------------------------------------------------------------------------
// The engine object: window, renderer, frame loop, input, text mode, log
//----------------------------------------------------------------------------------

// The one engine of a process. Applications usually hold it as a global by value,
// so the order of these fields is part of the library's binary interface.
class Engine {
public:
    SDL_Event event;      // the one event taken by the last Update (type 0: none)
    Uint8* keys;          // SDL's key-state array, refreshed by each Update
    SDL_Surface* screen;  // window surface of the software renderer (owned by SDL)
    PointI mouse;         // mouse position in window pixels (the application's own when
                          // the comforts magnify the window), refreshed by each Update
    Renderer renderer;    // the back end in use
    int mode;             // 0 = text mode, 1 = video mode
    int width;            // window width in pixels, as given to Init
    int height;           // window height in pixels, as given to Init
    int bpp;              // colour depth in bits, as given to Init
    int videoWidth;       // logical width the OpenGL projection maps onto the window
    int videoHeight;      // logical height the OpenGL projection maps onto the window
    unsigned int flags;   // SDL video-mode flags, as given to Init
    std::string caption;  // window caption (the version text by default)
    Texture* cursor;      // image drawn at the mouse position every frame; not owned
    int fpsLimit;         // frame-rate cap in frames per second; 0 = none
    bool quit;            // the user asked to close the window (or SDL failed to start)
    bool initialised;     // a window is open and Quit has not run since
    Texture* font;        // the font image of text mode; owned by the engine
    std::string fontFile; // file the font image was loaded from
    Color fontColor;      // colour of text in the OpenGL renderer
    int glyphWidth;       // width of one glyph cell of the font image, pixels
    int glyphHeight;      // height of one glyph cell of the font image, pixels
    std::string text;     // the text buffer, with the line breaks inserted by wrapping
    int textY;            // y of the first text line; negative once the text has scrolled
    int column;           // characters written on the current text line
    int lines;            // line breaks in the text buffer since it was last cleared

    // Resets every field, reopens standard output onto "Log.txt" (unbuffered),
    // writes the version line and becomes engineP.
    Engine();
    // Resets every field (releasing the font), logs the shutdown and clears engineP.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Life cycle and window (engine.cpp)

    // Opens the window: width, height, bits per pixel, SDL video flags, renderer.
    // Renderer::Choose asks the user first. Reloads every live texture. True on success.
    bool Init(int width, int height, int bpp, unsigned int flags, Renderer renderer);
    // Logs the shutdown and, if a window is open, shuts SDL down.
    void Quit();
    // Resets every field to its value after construction, releasing the font image.
    void ClearClass();
    // Closes the window and opens it again with another renderer, keeping textures,
    // text, caption and frame limit. False when asked for the renderer in use.
    bool ChangeRenderer(Renderer renderer);
    // Enters video mode; in OpenGL the logical size w x h is mapped onto the window.
    bool VideoMode(int w, int h);
    // Sets the OpenGL state for 2D drawing with a logical size w x h. False on a GL error.
    bool SetOpenGL(int w, int h);
    // Sets the window caption (applied at once when a window is open, else by Init).
    void SetCaption(std::string caption);
    // Shows or hides the system mouse cursor.
    void ShowCursor(bool show);
    // Draws an image as the mouse cursor every frame (null: back to the system cursor).
    void SetCursor(Texture* cursor);

    // Player comforts (comforts.cpp), all off until this call

    // Turns on, from now on and across renderer changes: Alt+Enter fullscreen (the
    // desktop's size, the picture magnified by the largest whole factor that fits,
    // centred); Alt+Plus and Alt+Minus step the window between 1x, 2x and 3x (the start
    // from VELTRIX_SCALE); F12 saves "screenshot-NNNN.png"; the first gamepad's d-pad
    // and left stick give the arrow codes and its buttons the keys of padButtons. These
    // keys reach the application as no key at all. The application keeps drawing at
    // its own size, and mouse positions are given in it. Call before or after Init.
    void EnableComforts(std::vector<PadButton> padButtons);

    // Frame, input and timing (frame.cpp)

    // Ends the frame: draws text and cursor, presents, clears, waits for the frame
    // limit and takes one input event. False once the user has asked to close.
    bool Update();
    // Key code of the event taken by the last Update: 0 none, 1 up, 2 down, 3 left,
    // 4 right, 5 Return, 6 Backspace, otherwise the typed character.
    int KeyPressed();
    // Caps the frame rate at n frames per second (0: no cap; negative: ignored).
    void SetFPSLimit(int n);

    // Renderer chooser (chooser.cpp)

    // Paints the chooser's picture into the software screen surface.
    void DrawRenderChoose();

    // Text mode (text.cpp)

    // Enters text mode with a font image cut into glyph cells of gw x gh pixels.
    bool TextMode(std::string file, int gw, int gh);
    // Loads the font image with glyph cells of gw x gh pixels.
    bool OpenFont(std::string file, int gw, int gh);
    // Draws a string at (x, y), glyphs placed by their centres, rotated and scaled.
    void ShowText(std::string s, int x, int y, float angle, float scale_x, float scale_y);
    // Empties the text buffer and resets its layout counters.
    void ClearText();
    // Sets the colour of all text (OpenGL renderer only). Always true.
    bool SetFontColor(Color color);
};

// Text stream: append to the engine's text buffer, laid out as it arrives.
Engine& operator<<(Engine& engine, std::string s);  // a string ("\n" breaks the line)
Engine& operator<<(Engine& engine, char c);         // one character (NUL appends nothing)
Engine& operator<<(Engine& engine, int n);          // a decimal number
Engine& operator<<(Engine& engine, float f);        // a number with six decimals
Engine& operator<<(Engine& engine, Color c);        // sets the text colour, appends nothing

//----------------------------------------------------------------------------------
// Textures (texture.cpp), image loading (image.cpp)
//----------------------------------------------------------------------------------

// One image made ready for the current renderer, with the names it was loaded from.
class Texture {
public:
    int width;              // image width in pixels; 0 until loaded
    int height;             // image height in pixels; 0 until loaded
    SDL_Surface* surface;   // the image in the software renderer; owned
    unsigned int gl_texture; // the image in the OpenGL renderer (a GL texture name); 0: none
    std::string file;       // image path, or the member name when archive is set
    std::string archive;    // RF archive that holds the image; empty for a plain file

    // Every live texture, in order of construction; owns none of them.
    static std::vector<Texture*> reload_wsk;

    // Makes an empty texture and appends it to the registry. Loads nothing.
    Texture();
    // Releases the image and leaves the registry.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // True when the texture holds an image of non-zero size.
    bool IsOk();
    // Loads every registered texture again for the renderer now in use.
    static void Reload();
};

// Loads an image file (or, with archive set, a member of that RF archive) for the
// current renderer. Always returns a new texture, owned by the caller; test IsOk.
Texture* LoadIMG(std::string file, std::string archive);

//----------------------------------------------------------------------------------
// Drawing (draw.cpp)
//----------------------------------------------------------------------------------

// In OpenGL every Blit starts from the identity model-view matrix (glLoadIdentity), so
// an application may move or turn that matrix for its own drawing between any two
// Blits: the next Blit still lands where its arguments say.

// Draws the whole texture centred on (x, y), rotated by angle degrees and scaled.
void Blit(Texture* texture, int x, int y, float angle, float scale_x, float scale_y);
// Draws the rectangle (src_x, src_y, src_w, src_h) of the texture centred on (x, y).
void Blit(Texture* texture, int x, int y, int src_x, int src_y, int src_w, int src_h,
          float angle, float scale_x, float scale_y);
// Software drawing of a surface onto the engine's screen, centred on (x, y); the whole
// surface unless src_w and src_h are both non-zero.
void BlitSoftware(SDL_Surface* surface, int x, int y, int src_x, int src_y, int src_w,
                  int src_h, float angle, float scale_x, float scale_y);
// The raw pixel value at (x, y) of an 8, 16 or 32-bit surface; 0 outside or otherwise.
Uint32 GetPixelSoftware(SDL_Surface* surface, int x, int y);
// Stores a raw pixel value at (x, y) of an 8, 16 or 32-bit surface; nothing outside.
void PutPixelSoftware(SDL_Surface* surface, int x, int y, unsigned int pixel);

//----------------------------------------------------------------------------------
// Resource archives (archive.cpp)
//----------------------------------------------------------------------------------

// An RF archive is a run of entries "%VLTX%" + name + "%VLTX%" + content, with no
// lengths: a member ends where the next entry header begins. So content that itself
// holds a whole entry header reads as the start of another entry.

// Stores the file as a new entry of the archive, named by the path exactly as given
// (create: start the archive afresh). False, with the archive as it was and the
// reason in the log, when the file cannot be read, is the archive itself, the archive
// cannot be written whole, or it would then not give every member back byte for byte.
bool SaveToRF(std::string file, std::string archive, bool create);
// Why the last SaveToRF of this process refused its file, in the words its log line
// uses ("no such file", ...); empty when the last SaveToRF stored its file, or before
// the first.
std::string LastRFError();
// Returns the bytes of the first member called name (new[], NUL-terminated, count set),
// or null when the archive cannot be opened or holds no such member.
char* LoadFromRF(std::string name, std::string archive, int& count);

// One entry of an RF archive, as the reader delimits it.
class RFEntry {
public:
    std::string name;  // member name, byte for byte as stored
    long long size;    // bytes of content
};

// Lists the archive's entries in order. False when the archive cannot be read or
// does not begin with an entry header.
bool ListRF(std::string archive, std::vector<RFEntry>& entries);
// Whether the archive's last member ends in what may be the start of an entry header
// ("%VLTX%" and no more than a name, to the end of the file): the archive may have
// been cut short there, and that member cannot be told apart from a cut one.
bool RFEndsInsideHeader(std::string archive);

//----------------------------------------------------------------------------------
// Exported globals
//----------------------------------------------------------------------------------

extern Engine* engineP;              // the live engine, null when none
extern std::string Veltrix_VERSION;  // "Veltrix v1.0a": default caption, first log line
extern float FPS;                    // frames per second of the last full measuring period
extern int FPS_f;                    // frames counted in the current measuring period
extern Uint32 FPS_t;                 // tick count at which the current period began
extern float delta;                  // seconds between the ends of the last two frames
extern Uint32 delta_t;               // tick count at the end of the previous frame
extern Texture* last_used_texture;   // texture bound by the last OpenGL Blit

#endif
