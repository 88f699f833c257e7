/*
 * Alternates between one inventory action and the pull-down menu until Escape or a choice in
 * another column.
 */
#include "app/column_stock.h"

#include "app/mainmenu.h"
#include "app/menu.h"
#include "console/keys.h"
#include "stock/screens/inventory.h"

bool RunStockColumn(Program& prog, int row) {
  for (;;) {
    // STOCK.DAT lives in the current folder, with the other data files.
    RunInventory(StockDesk{prog.con, prog.stock, prog.settings, ""}, row);
    MenuState st;
    st.column = kColInventory;
    st.row = 1;
    ShowPointer(prog.con);
    PullDownMenu(prog.con, MainMenuTable(prog), st);
    HidePointer(prog.con);
    // Escape keeps the program running; another column is dispatched from here and its answer
    // handed on.
    if (st.key == "\x1b") return true;
    if (st.column != kColInventory) return DispatchMenu(prog, st.column, st.row);
    row = st.row;
  }
}
