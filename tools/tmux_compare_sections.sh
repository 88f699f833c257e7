# The sections of tools/tmux_compare.sh: each starts both programs on fresh copies of the
# data folder, sends the same keys and checks the screens; `stop` leaves by Exit.

section_menus() {
  start menus
  for k in M-l M-c M-s M-o M-i M-a M-u M-n M-r M-e; do keys "$k"; check "pull_$k"; keys Escape; done
  keys M-l Right; check right; keys Right Right Right; check right4; keys Down Down; check down2
  keys Escape; stop
}

section_lookup() {
  start lookup
  keys M-l Enter; check name_prompt
  text A; keys Enter; check found
  keys Enter; check next_match
  for i in 1 2 3 4 5; do keys Left; check "down_$i"; done
  for i in 1 2 3; do keys Right; check "up_$i"; done
  keys Escape; check menu
  keys M-l Down Enter; check recno_prompt
  text 5; keys Enter; check rec5
  keys Escape; stop
}

section_search() {
  start search
  keys M-s Down Down Down Down Down Enter; check mode
  keys Space; check prompt
  text SPRINGFIELD; keys Enter; check matches
  keys d; check choice
  keys d; keys p; check paused
  keys Enter; keys f; check fast_end
  keys Enter; check summary
  keys Space; check summary2
  keys Escape; check menu
  # the same search to the printer
  keys M-s Down Down Down Down Down Enter Space; text SPRINGFIELD; keys Enter h; check hard_choice
  keys d; check hard_end
  keys Space; check hard_summary
  keys Escape; check hard_menu
  printer; stop
}

section_sort() {
  start sort
  keys M-o Down Down Enter; check ask
  keys 2; check done
  keys d; check summary
  keys d; check report_choice
  keys d; check report_end
  keys Space; check after
  keys Escape; check menu
  keys M-o Down Down Enter 2 h; check hard_summary
  keys h; check hard_choice
  keys d; check hard_report
  keys Space; check hard_after
  keys Escape; check hard_menu
  printer; stop
}

section_ledger() {
  start ledger
  keys M-a Down Enter; check title
  keys Space; check ask
  keys a; check ask2
  keys a; check month
  text 11/26; keys Enter; check how
  keys Enter; check page1
  for i in 1 2 3 4 5 6; do keys Space; check "page_$((i + 1))"; done
  keys Escape; check esc1; keys Escape; check esc2; keys Escape; check esc3
  keys M-a Down Enter Space a a; text 11/26; keys Enter p; check print
  keys Space; check print2; keys Escape; check print3; keys Escape; check print4
  printer; stop
}

section_mgmt() {
  start mgmt
  keys M-r Enter; check sorted
  keys Space; check run_end
  keys Escape; check menu
  keys M-r Enter Space p; check paused
  keys Space; check resumed
  keys Escape; check menu2
  keys M-r Enter h; check hard
  keys Space; check hard_end
  keys Escape; check hard_menu
  printer; stop
}

section_statements() {
  start statements
  keys M-r Down Enter; check batch
  keys Space; check batch2
  keys Space; check batch3
  keys Escape; check batch4
  keys Escape; check batch5
  printer; files; stop
}

section_stock() {
  start stock
  keys M-n Down Down Down Enter; check print_menu
  for choice in 1 2 3 4 5; do
    keys "$choice"; check "list_$choice"
    keys Space; check "list_${choice}_b"
    keys Space; check "list_${choice}_c"
    keys Escape; check "list_${choice}_esc"
  done
  keys Escape; check esc; keys Escape; check esc2
  printer; stop
}

section_labels() {
  start labels
  keys M-s Down Down Down Down Down Enter Space; text SPRINGFIELD; keys Enter Escape; check searched
  keys Escape; keys M-u Down Enter; check labels
  keys Space; check labels2
  keys Enter; check labels3
  keys Enter; check labels4
  keys Escape; check labels5
  printer; stop
}

section_batchpay() {
  start batchpay
  keys M-a Down Down Enter; check ask
  text 32005; keys Enter; check acct
  text 300; keys Enter; check amount
  keys Enter; check next
  keys Enter; check next2
  keys y; check next3
  keys Enter; check next4
  keys Escape; check esc
  keys Escape; check esc2
  printer; stop; files
}

section_popups() {
  start popups
  keys F5; check calc
  text 12+30=; check calc_sum
  text "7*3="; check calc_mul
  keys F1; check calc_help; keys Escape; check calc_help_esc
  keys Escape; check calc_esc
  keys F8; check memo
  keys Enter; check memo2
  text "HELLO MEMO"; keys Enter; check memo_typed
  keys Escape; check memo_esc
  keys Escape; check memo_esc2
  keys M-l Enter; text A; keys Enter; check record
  keys F5; check calc_over_record; keys Escape; check record_back
  keys F8; check memo_over_record; keys Escape; check record_back2
  keys Escape; stop; files
}

section_help() {
  start help
  keys F1; check help_main; keys Escape; check help_main_esc
  for k in M-l M-s M-o M-i M-a M-u M-n M-r; do
    keys "$k" F1; check "help_$k"; keys Space; check "help_${k}_2"; keys Escape Escape Escape; check "help_${k}_esc"
  done
  stop
}
